#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/ads/AdBase.h"

namespace K_SDK {

// How often in a row one network was picked by the weighted choice.
struct LookCount {
    ADTYPE type = ADTYPE::A_Auto;
    int count = 0;
};

// The registry of network wrappers, in registration order, and the choice of the one that serves a request.
class AdCtr : public IAdInterface {
public:
    using Registry = std::vector<std::pair<ADTYPE, std::shared_ptr<AdBase>>>;

    Registry m_AdDic;
    LookCount lookCount;
    LookCount lookInterstitialCount;
    // Trusted time (s) of the last interstitial shown; the next waits kInterstitialSpacing.
    int64_t lastPlayTime = kNeverPlayed;
    static constexpr int64_t kNeverPlayed = INT64_MIN / 2;
    static constexpr int64_t kInterstitialSpacing = 6;

    void Init() override;
    // Keeps the first wrapper of a type.
    void RegisterAd(ADTYPE type, std::shared_ptr<AdBase> ad);
    AdBase* Find(ADTYPE type) const;
    void Update();

    void RetryInitSdk() override {}
    bool IsBannerReady(ADTYPE adtype) override;
    void ShowBannerAd(ADTYPE adtype) override;
    void HideBannerAd() override;
    bool IsCubeReady(ADTYPE adtype) override;
    void ShowClueAd(ADTYPE adtype) override;
    void HideClueAd() override;
    bool IsInterAdReady(ADTYPE adtype) override;
    bool IsInterAd_WaitTimeReady(ADTYPE adtype) override { return IsInterAdReady(adtype); }
    void ShowInterstitialAd_WaitTime(ADTYPE adtype) override { ShowInterstitialAd(adtype); }
    void ShowInterstitialAd(ADTYPE adtype) override { TryShowInterstitialAd(adtype); }
    bool IsRewardAdReady(ADTYPE adtype) override;
    void ShowRewardAd(ADTYPE adtype) override { TryShowRewardAd(adtype); }
    void ShowRewardAdConfig() override { ShowRewardAd(ADTYPE::A_Config); }
    void ShowRewardAd2() override { ShowRewardAd(ADTYPE::A_Auto); }
    bool IsFullScreenVideoAdReady() override { return false; }
    void ShowFullScreenVideoAd() override {}
    void ShowExpressFeedAd(ADTYPE adtype) override;
    void HideExpressFeedAd() override;
    bool IsExpressFeedReady(ADTYPE adtype) override;
    void OnExitGame() override;

    // Whether a wrapper took the request.
    bool TryShowInterstitialAd(ADTYPE adtype);
    bool TryShowRewardAd(ADTYPE adtype);

private:
    using Test = bool (AdBase::*)(ADTYPE);
    using Show = void (AdBase::*)(ADTYPE);
    bool AnyReady(ADTYPE adtype, Test test, const char* what, bool logOnlyWhenReady);
    void BannerShow(ADTYPE adtype, Test test, Show show);
    std::vector<ADTYPE> WithRegistered(std::vector<ADTYPE> list) const;
    static bool IsNamed(ADTYPE t) { return t != ADTYPE::A_Auto && t != ADTYPE::A_Config; }
    static bool InterReady(AdBase& ad);
    bool SpacingOk() const;
    bool InterstitialShow(ADTYPE adtype);
    bool RewardVideoShow(ADTYPE adtype);
};

}  // namespace K_SDK
