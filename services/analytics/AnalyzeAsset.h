#pragma once
#include <optional>
#include <string>

#include "foundation/core/JsonUtil.h"

// The analytics configuration of one platform and channel, a built-in resource.
// GDTActionSecretKey is a secret: it is never logged.
class AnalyzeAsset {
public:
    std::string BuglyAppID;
    std::string TalkingDataAppId;
    std::string TalkingDataChannel;
    std::string UmengAppKey;
    std::string UmengChannel;
    std::string GDTActionAppID;
    std::string GDTActionSecretKey;
    std::string GDTActionChannel;
    std::string BDActionAppID;
    std::string BDActionAppName;

    // The cached asset; a missing one is looked for again at the next call. Null when there is none.
    static AnalyzeAsset* GetConfig();
    // The resource path for the current platform and channel; none when either is unknown or empty.
    static std::optional<std::string> ConfigPath();

    // True when the switched-off service has no id configured (or there is no configuration);
    // otherwise its alert is shown and the answer is false.
    static bool CheckUmeng(const AnalyzeAsset* config);
    static bool CheckGDTAction(const AnalyzeAsset* config);
    static bool CheckBDAction(const AnalyzeAsset* config);

private:
    static std::optional<AnalyzeAsset>& m_config();
};

void from_json(const Kestrel::Core::JsonUtil::Json& j, AnalyzeAsset& asset);
