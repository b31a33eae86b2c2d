#pragma once
#include <cstdint>
#include <string>

enum class CosProjectName { pelmix = 0, drafo = 1, vorune = 2, other = 3 };
enum class CosRegionType { CN = 0, EN = 1 };

const char* CosProjectNameText(CosProjectName name);

// The storage configuration that Init fixes.
struct CosArgsConfig {
    std::string region;
    std::string bucket;
    std::string url;          // the key-service address
    std::string projectName;  // the CosProjectName member's name
    std::string dataPath;     // the folder whose contents form the save archive
};

// The local files of the cloud save, in "cos_temp" of the persistent data folder.
struct CosConst {
    static std::string CosTempDir();
    static std::string downlocalDir();  // cos_temp/get
    static constexpr const char* localFileName = "cosdata.zip";
    static std::string putdataPath();  // cos_temp/put
    static constexpr const char* putdataFileName = "putdata.zip";
    static std::string putlogPath();  // cos_temp/putlog
    static constexpr const char* putlogFileName = "putlog.zip";
};

// One operation's arguments and temporary credentials. The keys, the token and otherStr are secrets:
// never logged.
class CosArgs {
public:
    enum class Type { Data = 0, CrashLog = 1, User = 2 };

    std::string secretid, secretkey, token;
    std::string region = "ap-chengdu";
    std::string bucket;  // the mainland bucket unless set
    std::string url;     // empty: the mainland key service
    Type type = Type::Data;
    std::string projectName;
    std::string cosPath;
    int32_t expire_time = 0;
    int32_t start_time = 0;
    std::string savePathDir, savedFileName;
    std::string updateFilePath;
    std::string unionID;
    std::string otherStr;
    std::string err_msg;
    int32_t err_code = 0;
    bool showLoading = true;

    CosArgs();
    CosArgs(const CosArgsConfig& config, Type type);

    std::string GetAccessPath() const;
    // The object key for this type once the exchange is done; the crash log's time is given.
    std::string ObjectKey(const std::string& crashLogTime) const;
    static const char* TypeName(Type type);
    // The object key for a log line: the player or device id in it masked like other identities.
    std::string LoggedKey() const;
};
