#pragma once
#include "services/ads/AdCtr.h"

namespace K_SDK {

// Chooses the network of a rewarded video.
class AdReward {
public:
    static AdReady IsRewardAdReady(const AdRegistry& registry, ADTYPE adtype);
    // Whether a network took the request.
    static bool RewardVideoShow(const AdRegistry& registry, ADTYPE adtype);
    static bool ShowRewardAd(const AdRegistry& registry, const LookCount& lookCount, ADTYPE adtype);
    static bool ShowRewardAdConfig(const AdRegistry& registry, LookCount& lookCount);
    static ADTYPE GetRewardOkExclude(const AdRegistry& registry, ADTYPE exclude);
};

}  // namespace K_SDK
