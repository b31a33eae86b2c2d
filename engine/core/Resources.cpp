/*
 * Finds a text by looking in the in-memory overrides first and then in files under the root
 * folder. One mutex guards both the overrides and the root.
 */
#include "engine/core/Resources.h"

#include <map>
#include <mutex>

#include "engine/core/FileIO.h"

namespace engine {

namespace {
struct ResState {
    std::mutex mutex;
    std::string root = "Resources";
    std::map<std::string, std::string, std::less<>> overrides;
};
ResState& S() {
    static ResState s;
    return s;
}

// Compares whole segments between slashes, so "a/../b" is refused while "a..b" passes. Empty
// paths, a leading slash and any backslash are refused too.
bool SafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return path.find('\\') == std::string_view::npos;
}
}  // namespace

void Resources::SetRoot(std::string folder) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().root = std::move(folder);
}

const std::string& Resources::root() { return S().root; }

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto& s = S();
    std::string root;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Comes before the path check, so an override may use a name that would be refused as a
        // file.
        if (auto it = s.overrides.find(path); it != s.overrides.end()) return it->second;
        // Copied, so the file is read without holding the lock.
        root = s.root;
    }
    if (!SafeRelative(path)) return std::nullopt;
    // The first file that can be read wins: "a" is tried before "a.txt".
    for (const char* ext : {"", ".txt", ".json", ".bytes"}) {
        std::string file = root + "/" + std::string(path) + ext;
        if (auto text = ReadFile(file)) return text;
    }
    return std::nullopt;
}

void Resources::SetOverride(std::string path, std::string text) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().overrides[std::move(path)] = std::move(text);
}

void Resources::RemoveOverride(const std::string& path) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().overrides.erase(path);
}

void Resources::ClearOverrides() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().overrides.clear();
}

}  // namespace engine
