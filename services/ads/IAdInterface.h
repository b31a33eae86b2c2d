/*
 * Lets callers drive an advert provider through one abstract type, as MaxSdkAdapter::Create does
 * when it hands out its adapter as an IAdInterface pointer. Most formats pair a readiness query
 * with a show call, and banners, cubes and feeds add a hide.
 */
#pragma once
#include "services/ads/ADTYPE.h"

// The contract of one advert provider.
class IAdInterface {
public:
    using ADTYPE = K_SDK::ADTYPE;
    // Virtual, so that deleting a provider through this type runs the provider's own destructor.
    virtual ~IAdInterface() = default;

    // Every method from here on is pure: a provider that leaves one out cannot be instantiated,
    // even for a format it does not serve.
    virtual void Init() = 0;
    virtual void RetryInitSdk() = 0;
    virtual bool IsBannerReady(ADTYPE adtype) = 0;
    virtual void ShowBannerAd(ADTYPE adtype) = 0;
    virtual void HideBannerAd() = 0;
    virtual bool IsCubeReady(ADTYPE adtype) = 0;
    virtual void ShowClueAd(ADTYPE adtype) = 0;
    virtual void HideClueAd() = 0;
    virtual bool IsInterAdReady(ADTYPE adtype) = 0;
    virtual bool IsInterAd_WaitTimeReady(ADTYPE adtype) = 0;
    virtual void ShowInterstitialAd_WaitTime(ADTYPE adtype) = 0;
    virtual void ShowInterstitialAd(ADTYPE adtype) = 0;
    virtual bool IsRewardAdReady(ADTYPE adtype) = 0;
    virtual void ShowRewardAd(ADTYPE adtype) = 0;
    virtual void ShowRewardAdConfig() = 0;
    virtual void ShowRewardAd2() = 0;
    virtual bool IsFullScreenVideoAdReady() = 0;
    virtual void ShowFullScreenVideoAd() = 0;
    virtual void ShowExpressFeedAd(ADTYPE adtype) = 0;
    virtual void HideExpressFeedAd() = 0;
    virtual bool IsExpressFeedReady(ADTYPE adtype) = 0;
    virtual void OnExitGame() = 0;
};
