#pragma once
#include <optional>
#include <string>

#include "foundation/core/JsonUtil.h"

// The Beacon configuration of one platform and channel, a built-in resource.
class BeaconAsset {
public:
    std::string AppKey;
    std::string ChannelID;
    std::string Version;

    // The cached asset; a missing one is looked for again at the next call. Null when there is none.
    static BeaconAsset* GetConfig();
    static std::optional<std::string> ConfigPath();
    // True when no key is configured (or there is no configuration); otherwise its alert is shown.
    static bool CheckBeacon(const BeaconAsset* config);

private:
    static std::optional<BeaconAsset>& m_config();
};

void from_json(const Kestrel::Core::JsonUtil::Json& j, BeaconAsset& asset);
