#pragma once
#include <memory>
#include <string>

#include "services/ads/MaxAdUnitController.h"

// One interstitial unit of the mediation SDK: load, readiness, show, and reload after each show.
class InterstitialAdsController : public MaxAdUnitController {
public:
    static std::shared_ptr<InterstitialAdsController> Make() { return std::make_shared<InterstitialAdsController>(); }

    InterstitialAdsController& InitializeInterstitialAds();
    InterstitialAdsController& SetAdId(const std::string& unit);
    InterstitialAdsController& LoadInterstitial();
    bool CheckIsInitAndSetAdId() override;
    bool CheckAdIsReady();
    void ShowInterstitial();

protected:
    void Load() override { LoadInterstitial(); }
};
