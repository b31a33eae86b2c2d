#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/TypeName.h"
#include "foundation/core/JsonUtil.h"

namespace Kestrel::Core {

// A key/value store over the back ends KvDataConfig::saveType selects: one file per key,
// the preference store, and the SQLite table of SqlMgr. Values are kept as text, in the clear.
// Every selected back end takes each write; a back end that cannot is reported as an error.
// Reads try the file, then the table, then the preferences, while the answer is still the default.
// A key names its file with "/", backslash, "%" and NUL percent-encoded ("." and ".." too), so no key
// leaves the folder and no two keys share a file.
class KvData {
public:
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int32_t value);
    static void SetLong(const std::string& key, int64_t value);
    static void SetFloat(const std::string& key, float value);

    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static int64_t GetLong(const std::string& key, int64_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);

    // The stored text read as JSON into T; none when nothing is stored or it does not read as T.
    template <class T>
    static std::optional<T> GetString(const std::string& key) {
        std::string text = GetString(key, std::string());
        if (text.empty()) return std::nullopt;
        return JsonUtil::FromJson<T>(text, engine::FullTypeName<T>());
    }

    // Whether any selected back end holds the key.
    static bool HasKey(const std::string& key);
};

}  // namespace Kestrel::Core
