#include "services/ads/AdManager.h"

#include "services/sdk/NativeCallBack.h"

void AdManager::Create() {
    if (AdManager* manager = Instance()) manager->Init();
}

void AdManager::Init() {
    if (IsInit) return;
    IsInit = true;
    NativeCallBack::Create();
}

void AdManager::SetInterstitialAdWaitTime(float t) {
    waitTime = t;
    interstitialAdWaitTime = t;
}
