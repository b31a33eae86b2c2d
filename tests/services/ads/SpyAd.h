#pragma once
#include <vector>

#include "services/ads/AdBase.h"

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

}  // namespace testing_support
