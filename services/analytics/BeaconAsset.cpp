/*
 * Loads the Beacon configuration for the current platform and channel through one shared record,
 * and alerts when a key is set for the switched-off service.
 */
#include "services/analytics/BeaconAsset.h"

#include "engine/core/PerRun.h"

#include "foundation/core/ConfigRecord.h"
#include "services/sdk/KSDK.h"
#include "services/sdk/Tools.h"

void from_json(const Kestrel::Core::JsonUtil::Json& j, BeaconAsset& asset) {
    using Kestrel::Core::JsonUtil;
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "AppKey", asset.AppKey);
    JsonUtil::Read(j, "ChannelID", asset.ChannelID);
    JsonUtil::Read(j, "Version", asset.Version);
}

namespace {
Kestrel::Core::ConfigRecord<BeaconAsset>& Record() {
    static Kestrel::Core::ConfigRecord<BeaconAsset> record;
    return record;
}
}  // namespace

std::optional<BeaconAsset>& BeaconAsset::m_config() { return Record().held(); }

std::optional<std::string> BeaconAsset::ConfigPath() {
    std::string channel = KSDK::ChannelName();
    auto platform = K_SDK::Tools::GetPlatformName();
    // An empty channel yields no path even on iOS, where the path doesn't use it.
    if (channel.empty() || !platform) return std::nullopt;
    // Gives "KSDK/IOS/BeaconAsset", one asset for all iOS channels; elsewhere each channel has its
    // own.
    if (*platform == "IOS") return "KSDK/" + *platform + "/BeaconAsset";
    return "KSDK/" + *platform + "/" + channel + "/BeaconAsset";
}

// The result is mutable and shared: a change made through it is seen by later users of the held
// record.
BeaconAsset* BeaconAsset::GetConfig() { return Record().Get(&ConfigPath); }

bool BeaconAsset::CheckBeacon(const BeaconAsset* config) {
    if (!config || config->AppKey.empty()) return true;
    K_SDK::Tools::ShowNativeAlert("警告", "你配置了[腾讯灯塔]ID,但是你没有使用宏定义", "确定", "", nullptr, nullptr);
    return false;
}
