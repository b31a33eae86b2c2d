/*
 * Starts the analytics services in a fixed order, with the crash reporter last because it needs
 * the loaded configuration and a non-empty id.
 */
#include "services/analytics/AnalyzeInit.h"

#include "foundation/core/Log.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "services/analytics/AnalyzeAsset.h"
#include "services/analytics/BeaconAction.h"
#include "services/analytics/TalkingDataInit.h"
#include "services/analytics/UmengInit.h"
#include "services/auth/Authentication_Flow.h"
#include "services/sdk/KSDK.h"
#include "services/sdk/Tools.h"

void AnalyzeInit::Init() {
    // Without authentication, TalkingData starts only on Google Play or iOS; this method doesn't
    // come back to it later.
    if (Authentication_Flow::isAuth() || K_SDK::Tools::IsGooglePlayOrIOS()) TalkingDataInit::Init();
    UmengInit::Init();
    BeaconAction::Init();
    const AnalyzeAsset* config = AnalyzeAsset::GetConfig();
    if (!config) return;
    // Tested before the empty id, so a developer build logs this line even when no id is
    // configured.
    if (K_SDK::Tools::IsDev()) {
        Log::w("=== Dev模式不初始化Bugly   BuglyAppID:" + config->BuglyAppID);
        return;
    }
    // An asset without the crash reporter's id leaves it off, as TalkingData does.
    if (config->BuglyAppID.empty()) {
        Log::w("渠道 [" + KSDK::ChannelName() + "] ===AnalyzeAsset 中未发现 Bugly 未配置跳过加载");
        return;
    }
    platform::CrashReporter::Get().Start(config->BuglyAppID);
}
