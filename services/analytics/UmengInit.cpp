/*
 * Logs a warning with the channel name when CheckUmeng returns true for a loaded configuration;
 * starts nothing.
 */
#include "services/analytics/UmengInit.h"

#include "foundation/core/Log.h"
#include "services/analytics/AnalyzeAsset.h"
#include "services/sdk/KSDK.h"

void UmengInit::Init() {
    const AnalyzeAsset* config = AnalyzeAsset::GetConfig();
    if (!config || !AnalyzeAsset::CheckUmeng(config)) return;
    Log::w("渠道 [" + KSDK::ChannelName() + "] ===AnalyzeAsset 中未发现 [友盟] 未配置跳过加载");
}
