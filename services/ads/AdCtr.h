/*
 * Declares the entry point for ads, which implements the same interface as a single network
 * wrapper and can stand wherever one is expected. The registry is filled by Init or RegisterAd,
 * and Update then passes each tick on to the wrappers. The interface's void show methods drop the
 * outcome; callers that need it use the TryShow methods.
 */
#pragma once
#include <memory>

#include "services/ads/AdRegistry.h"
#include "services/ads/LookCount.h"

namespace K_SDK {

// The registry of network wrappers, in registration order; the schedulers choose the one that
// serves a request.
class AdCtr : public IAdInterface {
public:
    using Registry = AdRegistry;

    // RegisterAd keeps the types unique; adding an entry directly bypasses that check, and Find
    // would return the first match.
    Registry m_AdDic;
    LookCount lookCount;
    LookCount lookInterstitialCount;

    void Init() override;
    // Keeps the first wrapper of a type.
    void RegisterAd(std::shared_ptr<AdBase> ad);
    void RegisterAd(ADTYPE type, std::shared_ptr<AdBase> ad);
    AdBase* Find(ADTYPE type) const { return ad_registry::Find(m_AdDic, type); }
    void Update();

    void RetryInitSdk() override {}
    bool IsBannerReady(ADTYPE adtype) override;
    void ShowBannerAd(ADTYPE adtype) override;
    void HideBannerAd() override;
    bool IsCubeReady(ADTYPE adtype) override;
    void ShowClueAd(ADTYPE adtype) override;
    void HideClueAd() override;
    bool IsInterAdReady(ADTYPE adtype) override;
    // Wait-time interstitials and full-screen videos are not scheduled here; a wrapper obtained
    // through Find still forwards them to its adapter.
    bool IsInterAd_WaitTimeReady(ADTYPE) override { return false; }
    void ShowInterstitialAd_WaitTime(ADTYPE) override {}
    void ShowInterstitialAd(ADTYPE adtype) override { TryShowInterstitialAd(adtype); }
    bool IsRewardAdReady(ADTYPE adtype) override;
    bool IsRewardAdOk2(ADTYPE adtype);
    void ShowRewardAd(ADTYPE adtype) override { TryShowRewardAd(adtype); }
    void ShowRewardAdConfig() override;
    void ShowRewardAd2() override;
    bool IsFullScreenVideoAdReady() override { return false; }
    void ShowFullScreenVideoAd() override {}
    void ShowExpressFeedAd(ADTYPE adtype) override;
    void HideExpressFeedAd() override;
    bool IsExpressFeedReady(ADTYPE adtype) override;
    void OnExitGame() override;
    void ShowInterstitialAdConfig();

    // Whether a network took the request.
    bool TryShowInterstitialAd(ADTYPE adtype);
    // Accepts A_Config as well as a network or A_Auto.
    bool TryShowRewardAd(ADTYPE adtype);
};

}  // namespace K_SDK
