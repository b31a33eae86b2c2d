/*
 * Loads the analytics ids for the current platform and channel and checks them against the
 * services that are switched off. GetConfig hands ConfigPath to one shared record, which supplies
 * the asset. The Check methods take that pointer, null included, and show an alert when an id is
 * filled in for a service that won't run.
 */
#include "services/analytics/AnalyzeAsset.h"

#include "engine/core/Player.h"
#include "foundation/core/ConfigRecord.h"
#include "services/sdk/KSDK.h"
#include "services/sdk/Tools.h"

void from_json(const Kestrel::Core::JsonUtil::Json& j, AnalyzeAsset& asset) {
    using Kestrel::Core::JsonUtil;
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "BuglyAppID", asset.BuglyAppID);
    JsonUtil::Read(j, "TalkingDataAppId", asset.TalkingDataAppId);
    JsonUtil::Read(j, "TalkingDataChannel", asset.TalkingDataChannel);
    JsonUtil::Read(j, "UmengAppKey", asset.UmengAppKey);
    JsonUtil::Read(j, "UmengChannel", asset.UmengChannel);
    JsonUtil::Read(j, "GDTActionAppID", asset.GDTActionAppID);
    JsonUtil::Read(j, "GDTActionSecretKey", asset.GDTActionSecretKey);
    JsonUtil::Read(j, "GDTActionChannel", asset.GDTActionChannel);
    JsonUtil::Read(j, "BDActionAppID", asset.BDActionAppID);
    JsonUtil::Read(j, "BDActionAppName", asset.BDActionAppName);
}

namespace {
Kestrel::Core::ConfigRecord<AnalyzeAsset>& Record() {
    // One record for the whole process, so m_config and GetConfig work on the same held value.
    static Kestrel::Core::ConfigRecord<AnalyzeAsset> record;
    return record;
}
}  // namespace

std::optional<AnalyzeAsset>& AnalyzeAsset::m_config() { return Record().held(); }

std::optional<std::string> AnalyzeAsset::ConfigPath() {
    std::string channel = KSDK::ChannelName();
    auto platform = K_SDK::Tools::GetPlatformName();
    if (channel.empty() || !platform) return std::nullopt;
    // The iOS path leaves the platform out: channel "demo" gives "KSDK/demo/AnalyzeAsset". Other
    // platforms put their name before the channel.
    if (*platform == "IOS") return "KSDK/" + channel + "/AnalyzeAsset";
    return "KSDK/" + *platform + "/" + channel + "/AnalyzeAsset";
}

// The pointer leads into the shared record, so callers must not delete it.
AnalyzeAsset* AnalyzeAsset::GetConfig() { return Record().Get(&ConfigPath); }

namespace {
// The constant false lets a check show its alert and return its answer in one statement.
bool Alert(const std::string& message) {
    K_SDK::Tools::ShowNativeAlert("警告", message, "确定", "", nullptr, nullptr);
    return false;
}
}  // namespace

bool AnalyzeAsset::CheckUmeng(const AnalyzeAsset* config) {
    if (!config || config->UmengAppKey.empty()) return true;
    return Alert("你配置了友盟统计ID,但是你没有使用宏定义");
}

bool AnalyzeAsset::CheckGDTAction(const AnalyzeAsset* config) {
    // One filled field is enough to alert: an empty app id with a secret key set still fails the
    // check.
    if (!config || (config->GDTActionAppID.empty() && config->GDTActionSecretKey.empty())) return true;
    return Alert("你配置 [广点通] 归因ID,但是你没有使用[宏定义]");
}

bool AnalyzeAsset::CheckBDAction(const AnalyzeAsset* config) {
    // Passes only when both the id and the name are empty.
    if (!config || (config->BDActionAppID.empty() && config->BDActionAppName.empty())) return true;
    return Alert("你配置 [数说] 归因[ID],但是你没有使用[宏定义]");
}
