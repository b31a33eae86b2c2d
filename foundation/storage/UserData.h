#pragma once
#include <optional>
#include <string>

#include "foundation/core/JsonUtil.h"

namespace Kestrel::Core {

// The per-install record in <persistent>/kestrel/kestrel.data, cached after the first read and
// rewritten whole by every change. Main thread only. The name and ID number are personal data:
// never log them.
class UserData {
public:
    std::optional<std::string> tkId;
    std::optional<std::string> idName;
    std::optional<std::string> idNumber;
    std::optional<std::string> authID;
    int gameTotalTime = 0;

    // The cached record; read from disk when none is cached or on reload. A new empty record is not
    // written until its first change.
    static UserData& GetData(bool reload = false);
    // None when the file is missing, empty or unreadable in either form. A file that exists but does
    // not read is kept aside so that the next write cannot destroy it.
    static std::optional<UserData> ParseData();

    static void SetTkId(const std::string& value);
    static void SetIDName(const std::string& value);
    static void SetIDNumber(const std::string& value);
    // Only num > 0 changes and writes the record.
    static void AddTotalTime(int num);
    static void Save();

    // The older on-disk form: Base64 of AES-128-ECB/PKCS#7 under a 16-byte text key. Reading only;
    // nothing is written in that form any more. None on any failure.
    static std::optional<std::string> AesDecrypt_ECB(const std::string& text, const std::string& key);
    // The key of the older form: the built-in resource "KSDK/CredentialKey" (empty when absent).
    static std::string LegacyKey();

    static std::string FilePath();
    static void ResetForTests();
};

void to_json(JsonUtil::Json& j, const UserData& d);
void from_json(const JsonUtil::Json& j, UserData& d);

}  // namespace Kestrel::Core
