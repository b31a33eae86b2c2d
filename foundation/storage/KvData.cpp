/*
 * Stores text under a key in up to three back ends, files, an SQL table and the engine's
 * preferences, chosen afresh on each call from the configured save type. Writes go to every
 * selected back end; reads ask them in the order file, table, preferences until one gives
 * something other than the default. Numbers travel as text, so the int, long and float forms go
 * through SetString and GetString.
 */
#include "foundation/storage/KvData.h"

#include <filesystem>
#include <system_error>

#include "engine/core/FileIO.h"
#include "engine/core/PlayerPrefs.h"
#include "foundation/core/EngineExtensions.h"
#include "foundation/core/EventCenter.h"
#include "foundation/core/FileUtil.h"
#include "foundation/core/Log.h"
#include "foundation/storage/KvDataConfig.h"
#include "foundation/storage/NumberText.h"
#include "foundation/storage/SqlMgr.h"

namespace Kestrel::Core {

namespace {

// The back ends a save type selects. prefsFirst changes only the order of writes, not of reads.
struct Route {
    bool file = false;
    bool table = false;
    bool prefs = false;
    bool prefsFirst = false;
};

// Default and File are one back end. Every combination of flags is served, so no setting drops writes.
Route RouteOf(KvDataSaveType type) {
    Route r;
    r.file = HasFlag(type, KvDataSaveType::Default) || HasFlag(type, KvDataSaveType::File);
    r.table = HasFlag(type, KvDataSaveType::Sql);
    r.prefs = HasFlag(type, KvDataSaveType::Preferences);
    // An exact match: with the Sql flag added, preferences are written last again.
    r.prefsFirst = type == (KvDataSaveType::Preferences | KvDataSaveType::File);
    return r;
}

// The key as the file name, encoded so that it stays one name inside the folder.
std::string FilePathOf(const std::string& key) {
    static const char* kHex = "0123456789ABCDEF";
    std::string name;
    if (key == "." || key == "..") {
        // These two names mean folders to the file system, so "." becomes "%2E" and ".." becomes
        // "%2E%2E".
        for (std::size_t i = 0; i < key.size(); ++i) name += "%2E";
    } else {
        for (char c : key) {
            // Encoding the percent sign too keeps different keys in different files: "a/b" becomes
            // "a%2Fb", while the key "a%2Fb" becomes "a%252Fb".
            if (c == '/' || c == '\\' || c == '%' || c == '\0') {
                auto byte = static_cast<unsigned char>(c);
                name += '%';
                name += kHex[byte >> 4];
                name += kHex[byte & 15];
            } else {
                name += c;
            }
        }
    }
    std::string folder = *KvDataConfig::fileSavePath;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name;
}

bool FolderConfigured() {
    if (!KvDataConfig::fileSavePath->empty()) return true;
    Log::e("未配置存档路径");
    return false;
}

void FileWrite(const std::string& key, const std::string& value) {
    if (!FolderConfigured()) return;
    std::string excMsg;
    if (FileUtil::WriteFileByPath(FilePathOf(key), value, excMsg)) return;
    // SetString returns nothing, so this event and the log are how a failed file write shows.
    K_SDK::EventCenter::SendEvent(K_SDK::EventCenterName::OnUserDataSignError);
    Log::e(excMsg);
}

// Logs nothing for a missing folder setting, unlike FileRead and FileWrite, so HasKey stays quiet.
bool FileHas(const std::string& key) {
    return !KvDataConfig::fileSavePath->empty() && engine::FileExists(FilePathOf(key));
}

std::string FileRead(const std::string& key, const std::string& defaultValue) {
    if (!FolderConfigured() || !FileHas(key)) return defaultValue;
    return FileUtil::ReadFileByPath(FilePathOf(key));
}

void TableWrite(const std::string& key, const std::string& value) {
    if (SqlMgr::Instance()->SetString(key, value)) return;
    Log::e("KvData", "the table did not take \"" + key + "\"" +
                         (SqlMgr::Instance()->IsOpen() ? std::string() : std::string(": no database is open")));
}

void PrefsWrite(const std::string& key, const std::string& value) { engine::PlayerPrefs::SetString(key, value); }

}  // namespace

void KvData::SetString(const std::string& key, const std::string& value) {
    Route r = RouteOf(*KvDataConfig::saveType);
    if (!r.file && !r.table && !r.prefs) {
        Log::e("KvData", "saveType " + std::to_string(static_cast<int>(*KvDataConfig::saveType)) +
                             " selects no back end; \"" + key + "\" is not stored");
        return;
    }
    if (r.prefs && r.prefsFirst) PrefsWrite(key, value);
    // A failed file or table write is logged and does not stop the writes after it.
    if (r.file) FileWrite(key, value);
    if (r.table) TableWrite(key, value);
    if (r.prefs && !r.prefsFirst) PrefsWrite(key, value);
}

void KvData::SetInt(const std::string& key, int32_t value) { SetString(key, std::to_string(value)); }
void KvData::SetLong(const std::string& key, int64_t value) { SetString(key, std::to_string(value)); }
void KvData::SetFloat(const std::string& key, float value) { SetString(key, NumberText::FromFloat(value)); }

std::string KvData::GetString(const std::string& key, const std::string& defaultValue) {
    Route r = RouteOf(*KvDataConfig::saveType);
    std::string result = defaultValue;
    // A back end whose answer equals the default counts as having none, so the next selected one
    // is asked.
    if (r.file && result == defaultValue) result = FileRead(key, defaultValue);
    if (r.table && result == defaultValue) result = SqlMgr::Instance()->GetString(key, defaultValue);
    if (r.prefs && result == defaultValue) result = engine::PlayerPrefs::GetString(key, defaultValue);
    return result;
}

int32_t KvData::GetInt(const std::string& key, int32_t defaultValue) {
    // The default makes the same trip through text as a stored value, so one parser handles both.
    return EngineExtensions::ToInt(GetString(key, std::to_string(defaultValue)));
}

int64_t KvData::GetLong(const std::string& key, int64_t defaultValue) {
    return EngineExtensions::ToLong(GetString(key, std::to_string(defaultValue)));
}

float KvData::GetFloat(const std::string& key, float defaultValue) {
    return EngineExtensions::ToFloat(GetString(key, NumberText::FromFloat(defaultValue)));
}

bool KvData::HasKey(const std::string& key) {
    Route r = RouteOf(*KvDataConfig::saveType);
    // Stops at the first selected back end that has the key; back ends not selected are not asked.
    return (r.file && FileHas(key)) || (r.table && SqlMgr::Instance()->HasKey(key)) ||
           (r.prefs && engine::PlayerPrefs::HasKey(key));
}

}  // namespace Kestrel::Core
