/*
 * Checks the Beacon configuration and, when no key is set, logs that the service is skipped.
 */
#include "services/analytics/BeaconAction.h"

#include "foundation/core/Log.h"
#include "services/analytics/BeaconAsset.h"
#include "services/sdk/KSDK.h"
#include "services/sdk/Tools.h"

void BeaconAction::Init() {
    BeaconAsset* config = BeaconAsset::GetConfig();
    // CheckBeacon also answers true for null, hence the second test before the write below.
    if (!BeaconAsset::CheckBeacon(config) || !config) return;
    config->Version = K_SDK::Tools::GetAppVersion();
    Log::w("渠道 [" + KSDK::ChannelName() + "] ===未发现 [腾讯灯塔统计] 未配置跳过加载");
}
