/*
 * Keeps the preferences in memory as three JSON objects, one per value type, and mirrors them to a
 * single file. Calls that read or change a value take the lock, let EnsureLoaded bring in the
 * file's contents, and then work on the shared state. A change goes on to Write, which puts out
 * all three objects before the lock is released. The mutex is not recursive, so the helpers take
 * no lock themselves and must be called with it held.
 */
#include "engine/core/PlayerPrefs.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileIO.h"

namespace engine {

namespace {
using json = nlohmann::ordered_json;

struct PrefsState {
    std::mutex mutex;
    std::string loadedFrom;
    bool loaded = false;
    json ints = json::object();
    json floats = json::object();
    json strings = json::object();
};
PrefsState& S() {
    static PrefsState s;
    return s;
}

// The flag is set before the read, so a missing or damaged file is tried once and the store then
// starts empty, until Reload or a different path asks for another read.
void EnsureLoaded(PrefsState& s) {
    std::string path = PlayerPrefs::FilePath();
    if (s.loaded && s.loadedFrom == path) return;
    s.loaded = true;
    s.loadedFrom = path;
    s.ints = json::object();
    s.floats = json::object();
    s.strings = json::object();
    ReadResult read = ReadFileChecked(path, kSaveFileReadLimit);
    if (read.status == ReadStatus::Missing) return;
    if (read.status == ReadStatus::NotAFile) {
        // Left where it is: every write is refused and told.
        Debug::LogError("preference store " + read.error);
        return;
    }
    try {
        if (!read.ok()) throw std::runtime_error(read.error);
        json doc = json::parse(read.bytes);
        // The sections are checked as local copies and taken over only at the end. One bad entry
        // among the floats therefore leaves the ints and strings empty too, instead of half a
        // store.
        json ints = doc.at("int"), floats = doc.at("float"), strings = doc.at("string");
        for (auto& [k, v] : ints.items())
            if (!v.is_number_integer()) throw std::runtime_error("bad int " + k);
        for (auto& [k, v] : floats.items())
            if (!v.is_number()) throw std::runtime_error("bad float " + k);
        for (auto& [k, v] : strings.items())
            if (!v.is_string()) throw std::runtime_error("bad string " + k);
        s.ints = ints;
        s.floats = floats;
        s.strings = strings;
    } catch (const std::exception& e) {
        std::string aside = KeepAside(path);
        Debug::LogError("preference store damaged (" + std::string(e.what()) + "); kept aside as " + aside);
    }
}

// Writes to the path the values were loaded from, not to a newly computed one, so values from one
// folder cannot land in another.
void Write(PrefsState& s) {
    json doc = json::object();
    doc["int"] = s.ints;
    doc["float"] = s.floats;
    doc["string"] = s.strings;
    // It holds the real-name identity: the user's alone from creation on.
    if (!WriteFileAtomic(s.loadedFrom, doc.dump(), FileAccess::Private)) Debug::LogError("preference store could not be written: " + s.loadedFrom);
}

// A setter calls this first so that a key has one type at a time: SetInt("a", 1) followed by
// SetFloat("a", 2) leaves only the float, and GetInt("a") then gives its default.
void EraseEverywhere(PrefsState& s, const std::string& key) {
    s.ints.erase(key);
    s.floats.erase(key);
    s.strings.erase(key);
}
}  // namespace

std::string PlayerPrefs::FilePath() { return Application::persistentDataPath() + "/prefs.json"; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.ints.find(key);
    return it == s.ints.end() ? defaultValue : it->get<int>();
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureLoaded(s);
    EraseEverywhere(s, key);
    s.ints[key] = value;
    Write(s);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.floats.find(key);
    return it == s.floats.end() ? defaultValue : it->get<float>();
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureLoaded(s);
    EraseEverywhere(s, key);
    s.floats[key] = value;
    Write(s);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.strings.find(key);
    return it == s.strings.end() ? defaultValue : it->get<std::string>();
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureLoaded(s);
    EraseEverywhere(s, key);
    s.strings[key] = value;
    Write(s);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureLoaded(s);
    return s.ints.contains(key) || s.floats.contains(key) || s.strings.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureLoaded(s);
    EraseEverywhere(s, key);
    Write(s);
}

void PlayerPrefs::DeleteAll() {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureLoaded(s);
    s.ints = json::object();
    s.floats = json::object();
    s.strings = json::object();
    Write(s);
}

void PlayerPrefs::Save() {}  // every change is already on disk

void PlayerPrefs::Reload() {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Clearing the flag is enough: EnsureLoaded empties the three objects before it reads again.
    s.loaded = false;
}

}  // namespace engine
