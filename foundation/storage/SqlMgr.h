#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/core/Singleton.h"
#include "foundation/storage/SqlData.h"

namespace Kestrel::Core {

// Holds the open key/value database, if any. Setters answer whether the value was stored.
class SqlMgr : public Singleton<SqlMgr> {
    friend class SingletonCreator;
    SqlMgr() = default;

public:
    std::unique_ptr<SqlData> playerData;

    // Closes any open database, then opens and loads a new one.
    void Init();
    void Clear();

    bool SetString(const std::string& key, const std::string& values);
    bool SetInt(const std::string& key, int32_t value);
    bool SetLong(const std::string& key, int64_t value);
    bool SetFloat(const std::string& key, float value);

    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    int32_t GetInt(const std::string& key, int32_t defaultValue) const;
    int64_t GetLong(const std::string& key, int64_t defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;

    bool DeleteValue(const std::string& keys);
    bool HasKey(const std::string& key) const;
    bool IsOpen() const { return playerData && playerData->SqlConnection; }

private:
    bool Usable(const std::string& key) const { return playerData && !key.empty(); }
};

}  // namespace Kestrel::Core
