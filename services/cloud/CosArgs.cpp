/*
 * Holds the arguments of one cloud operation and derives its object key from them. GetAccessPath
 * picks the folder by type, bucket and player, ObjectKey adds the file name, and LoggedKey gives a
 * form of cosPath for log lines.
 */
#include "services/cloud/CosArgs.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "foundation/core/Log.h"
#include "services/auth/Authentication.h"
#include "services/cloud/CosSetting.h"

// These texts become part of the object path through the configuration, so changing one makes
// existing saves unreachable under their old keys.
const char* CosProjectNameText(CosProjectName name) {
    switch (name) {
        case CosProjectName::pelmix: return "pelmix";
        case CosProjectName::drafo: return "drafo";
        case CosProjectName::vorune: return "vorune";
        case CosProjectName::other: return "other";
    }
    return "other";
}

std::string CosConst::CosTempDir() { return engine::Application::persistentDataPath() + "/cos_temp"; }
std::string CosConst::downlocalDir() { return CosTempDir() + "/get"; }
std::string CosConst::putdataPath() { return CosTempDir() + "/put"; }
std::string CosConst::putlogPath() { return CosTempDir() + "/putlog"; }

CosArgs::CosArgs() : bucket(CosSetting::Current().mainlandBucket) {}

CosArgs::CosArgs(const CosArgsConfig& config, Type type)
    : region(config.region), bucket(config.bucket), url(config.url), type(type), projectName(config.projectName) {}

const char* CosArgs::TypeName(Type type) {
    switch (type) {
        case Type::Data: return "data";
        case Type::CrashLog: return "crashlog";
        case Type::User: return "user";
    }
    return "data";
}

std::string CosArgs::GetAccessPath() const {
    // User records skip the project folder and the empty-id test; ObjectKey puts the id in the
    // file name instead.
    if (type == Type::User) return "user";
    if (unionID.empty()) {
        Log::e("用户唯一标识为空");
        return "";
    }
    if (bucket.find("pelmix") != std::string::npos) return unionID;
    // Project "drafo", type Data and id "u1" give "drafo/data/u1", and ObjectKey then makes
    // "drafo/data/u1/clouddata.zip".
    return projectName + "/" + TypeName(type) + "/" + unionID;
}

std::string CosArgs::ObjectKey(const std::string& crashLogTime) const {
    std::string path = GetAccessPath();
    switch (type) {
        case Type::Data: return path + "/clouddata.zip";
        case Type::User: return path + "/" + unionID + ".txt";
        case Type::CrashLog: return path + "/logdata" + crashLogTime + ".zip";
    }
    return path;
}

std::string CosArgs::LoggedKey() const {
    std::string key = cosPath;
    // An empty search text matches at every position, so the loop below must not start with one.
    if (unionID.empty()) return key;
    const std::string masked = Kestrel::Authentication::Authentication::Mask(unionID);
    // The search resumes after the inserted mask, so a mask that still contained the id could not
    // be replaced again and again.
    for (size_t at = key.find(unionID); at != std::string::npos; at = key.find(unionID, at + masked.size()))
        key.replace(at, unionID.size(), masked);
    return key;
}
