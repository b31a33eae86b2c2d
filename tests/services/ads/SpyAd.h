#pragma once
#include <vector>

#include <memory>

#include "services/ads/AdBase.h"
#include "services/ads/AdManager.h"
#include "tests/services/sdk/SdkWorld.h"

namespace testing_support {

// A network whose readiness the test sets and whose shows it records.
struct SpyAd : AdBase {
    using ADTYPE = K_SDK::ADTYPE;
    bool interReady = false, rewardReady = false;
    int interShows = 0, rewardShows = 0;
    std::vector<ADTYPE> rewardKinds;
    bool IsInterAdReady(ADTYPE) override { return interReady; }
    void ShowInterstitialAd(ADTYPE) override { ++interShows; }
    bool IsRewardAdReady(ADTYPE) override { return rewardReady; }
    void ShowRewardAd(ADTYPE t) override {
        ++rewardShows;
        rewardKinds.push_back(t);
    }
};

// An SDK world whose advert facade serves every request from a spy network.
class SpyAdWorld : public SdkWorld {
protected:
    void SetUp() override {
        SdkWorld::SetUp();
        AdManager::Create();
        ads = AdManager::Instance();
        spy = std::make_shared<SpyAd>();
        ads->AdCtr()->RegisterAd(K_SDK::ADTYPE::A_Auto, spy);
    }
    AdManager* ads = nullptr;
    std::shared_ptr<SpyAd> spy;
};

}  // namespace testing_support
