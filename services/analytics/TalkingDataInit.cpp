/*
 * Picks an app id and a channel from the configuration and the SDK layer, then starts the
 * analytics SDK with them. Later calls in the same run return at the flag.
 */
#include "services/analytics/TalkingDataInit.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "foundation/core/Log.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "services/analytics/AnalyzeAsset.h"
#include "services/sdk/KSDK.h"
#include "services/sdk/Tools.h"

bool& TalkingDataInit::InitFlag() {
    static engine::PerRun<bool> flag{false};
    return *flag;
}

bool TalkingDataInit::isInit() { return InitFlag(); }

void TalkingDataInit::Init() {
    if (InitFlag()) return;
    // Set before the checks, so isInit() tells that Init ran, not that the SDK was started.
    InitFlag() = true;
    const AnalyzeAsset* config = AnalyzeAsset::GetConfig();
    std::string appId = config ? config->TalkingDataAppId : "";
    if (appId.empty()) {
        Log::w("渠道 [" + KSDK::ChannelName() + "] ===AnalyzeAsset 中未发现 TalkingData 未配置跳过加载");
        return;
    }
    std::string channel = K_SDK::Tools::GetChannelStr();
    if (channel == "C_Other" || channel == "C_None") channel = KSDK::ChannelName();
    // A non-empty appId implies that config is not null; its channel overrides both earlier
    // choices.
    if (!config->TalkingDataChannel.empty()) channel = config->TalkingDataChannel;
    engine::Debug::Log("==[TalkingData]==:  Init appID:" + appId + "     Channel:" + channel);
    platform::AnalyticsSdk::Get().Init(appId, channel, "");
}
