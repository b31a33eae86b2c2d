#include "services/ads/MaxSdkAdapter.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "foundation/core/EventCenter.h"
#include "services/ads/MaxAdManager.h"

using K_SDK::EventCenter;
using K_SDK::EventCenterName;

std::shared_ptr<IAdInterface> MaxSdkAdapter::Create() {
    MaxAdManager::OnAdClose();  // the MAX path's state, and its reset at the end of the run
    if (!Adapter) {
        Adapter = std::make_shared<MaxSdkAdapter>();
        Adapter->Init();
    }
    return Adapter;
}

void MaxSdkAdapter::Init() {
    if (engine::Application::isEditor()) return;
    MaxAdManager::Instance().Create();
    MaxAdManager::OnRewardClose().Set([] { EventCenter::SendEvent(EventCenterName::RewardClose); });
    MaxAdManager::OnAdClose().Set([] {
        engine::Debug::Log("==MaxAdManager.OnAdClose");
        EventCenter::SendEvent(EventCenterName::InterstitialClose);
    });
}

bool MaxSdkAdapter::IsInterAdReady(ADTYPE adtype) { return MaxAdManager::Instance().IsInterAdOk(adtype); }

void MaxSdkAdapter::ShowInterstitialAd(ADTYPE adtype) { MaxAdManager::Instance().ShowInterstitialAd(adtype); }

bool MaxSdkAdapter::IsRewardAdReady(ADTYPE adtype) { return MaxAdManager::Instance().IsRewardAdOk(adtype); }

void MaxSdkAdapter::ShowRewardAd(ADTYPE adtype) {
    if (!IsRewardAdReady(adtype)) return;
    // Any answer of the show is a completed reward: the SDK only reports granted ones.
    MaxAdManager::Instance().ShowRewardAd([](bool) { EventCenter::SendEvent(EventCenterName::RewardComplete); },
                                          adtype);
}
