#pragma once
#include <string>

#include "services/ads/IAdInterface.h"

// A generic network adapter that forwards the advert contract to static methods of a Java class
// (without the advert type). Off Android the readiness tests answer false and the rest do nothing.
// Nothing in the game creates one.
class AdAndroid : public IAdInterface {
public:
    std::string javaClass;

    // Keeps the class name; on Android calls its "init" with jsonConfig. Null off Android.
    AdAndroid* Init(const std::string& jsonConfig, const std::string& androidJavaClass);

    void Init() override {}
    void RetryInitSdk() override;
    bool IsBannerReady(ADTYPE adtype) override;
    void ShowBannerAd(ADTYPE adtype) override;
    void HideBannerAd() override;
    bool IsCubeReady(ADTYPE adtype) override;
    void ShowClueAd(ADTYPE adtype) override;
    void HideClueAd() override;
    bool IsInterAdReady(ADTYPE adtype) override;
    bool IsInterAd_WaitTimeReady(ADTYPE) override { return false; }
    void ShowInterstitialAd_WaitTime(ADTYPE) override {}
    void ShowInterstitialAd(ADTYPE adtype) override;
    bool IsRewardAdReady(ADTYPE adtype) override;
    void ShowRewardAd(ADTYPE adtype) override;
    void ShowRewardAdConfig() override;
    void ShowRewardAd2() override;
    bool IsFullScreenVideoAdReady() override;
    void ShowFullScreenVideoAd() override;
    void ShowExpressFeedAd(ADTYPE adtype) override;
    void HideExpressFeedAd() override;
    bool IsExpressFeedReady(ADTYPE adtype) override;
    void OnExitGame() override;

private:
    void Call(const char* method) const;
    bool Ask(const char* method) const;
};
