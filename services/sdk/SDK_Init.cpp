#include "services/sdk/SDK_Init.h"

#include "services/ads/AdManager.h"
#include "services/analytics/GameAnalysis.h"
#include "services/sdk/KSDK.h"

void SDK_Init::SDKInit(engine::GameObject*) {
    if (KSDK* sdk = KSDK::Instance()) sdk->Init();
    if (AdManager* ads = AdManager::Instance()) ads->SetInterstitialAdWaitTime(360);
    GameAnalysis::Init();
}
