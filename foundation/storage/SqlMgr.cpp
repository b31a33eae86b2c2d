/*
 * Forwards each call to the one SqlData that Init creates and Clear closes and drops. Without that
 * object, or with an empty key, setters, DeleteValue and HasKey answer false and getters return
 * the default. The guard does not look at the connection: after a failed open the object still
 * exists, its getters find an empty cache and its setters fail in Prepare.
 */
#include "foundation/storage/SqlMgr.h"

namespace Kestrel::Core {

void SqlMgr::Init() {
    // The old database is closed before the new object opens the file.
    Clear();
    playerData = std::make_unique<SqlData>();
    playerData->LoadData();
}

void SqlMgr::Clear() {
    if (playerData) playerData->Close();
    playerData.reset();
}

bool SqlMgr::SetString(const std::string& key, const std::string& values) {
    // The short circuit keeps playerData from being dereferenced while it is null.
    return Usable(key) && playerData->SetValue_String(key, values);
}
bool SqlMgr::SetInt(const std::string& key, int32_t value) { return Usable(key) && playerData->SetValue_Int(key, value); }
bool SqlMgr::SetLong(const std::string& key, int64_t value) { return Usable(key) && playerData->SetValue_Long(key, value); }
bool SqlMgr::SetFloat(const std::string& key, float value) { return Usable(key) && playerData->SetValue_Float(key, value); }

std::string SqlMgr::GetString(const std::string& key, const std::string& defaultValue) const {
    return Usable(key) ? playerData->GetValue_String(key, defaultValue) : defaultValue;
}
int32_t SqlMgr::GetInt(const std::string& key, int32_t defaultValue) const {
    return Usable(key) ? playerData->GetValue_Int(key, defaultValue) : defaultValue;
}
int64_t SqlMgr::GetLong(const std::string& key, int64_t defaultValue) const {
    return Usable(key) ? playerData->GetValue_Long(key, defaultValue) : defaultValue;
}
float SqlMgr::GetFloat(const std::string& key, float defaultValue) const {
    return Usable(key) ? playerData->GetValue_Float(key, defaultValue) : defaultValue;
}

bool SqlMgr::DeleteValue(const std::string& keys) { return Usable(keys) && playerData->DeleteValue(keys); }

bool SqlMgr::HasKey(const std::string& key) const { return Usable(key) && playerData->ContainsKey(key); }

}  // namespace Kestrel::Core
