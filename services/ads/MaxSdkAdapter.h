/*
 * Only Init, the interstitial pair and the rewarded pair are left for real definitions; the other
 * overrides are inline stubs that keep the class concrete. A caller is expected to ask readiness
 * first and show second, with the same ADTYPE.
 */
#pragma once
#include <memory>

#include "services/ads/IAdInterface.h"

// The MAX wrapper's inner adapter: serves interstitials and rewarded videos; every other kind
// answers not ready and ignores requests.
class MaxSdkAdapter : public IAdInterface {
public:
    // An inline static gives the whole program one shared slot; it is null until something assigns
    // it.
    static inline std::shared_ptr<MaxSdkAdapter> Adapter;
    static std::shared_ptr<IAdInterface> Create();

    void Init() override;
    // A retry request has no effect on this adapter.
    void RetryInitSdk() override {}
    bool IsBannerReady(ADTYPE) override { return false; }
    void ShowBannerAd(ADTYPE) override {}
    void HideBannerAd() override {}
    bool IsCubeReady(ADTYPE) override { return false; }
    void ShowClueAd(ADTYPE) override {}
    void HideClueAd() override {}
    bool IsInterAdReady(ADTYPE adtype) override;
    // Stays false even while the plain interstitial is ready.
    bool IsInterAd_WaitTimeReady(ADTYPE) override { return false; }
    void ShowInterstitialAd_WaitTime(ADTYPE) override {}
    void ShowInterstitialAd(ADTYPE adtype) override;
    bool IsRewardAdReady(ADTYPE adtype) override;
    void ShowRewardAd(ADTYPE adtype) override;
    void ShowRewardAdConfig() override {}
    void ShowRewardAd2() override {}
    bool IsFullScreenVideoAdReady() override { return false; }
    void ShowFullScreenVideoAd() override {}
    void ShowExpressFeedAd(ADTYPE) override {}
    void HideExpressFeedAd() override {}
    bool IsExpressFeedReady(ADTYPE) override { return false; }
    void OnExitGame() override {}
};
