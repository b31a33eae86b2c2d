#pragma once
#include <cstdint>

#include "engine/core/PerRun.h"

#include "services/ads/AdCtr.h"

namespace K_SDK {

// Chooses the network of an interstitial: full-screen video first, and at least kSpacing
// seconds of the trusted clock between two shows.
class AdInterstitial {
public:
    // Far in the past until the first show: the trusted clock may still count from the start of the run.
    static constexpr int64_t kNeverPlayed = INT64_MIN / 2;
    static inline engine::PerRun<int64_t> lastPlayTime{kNeverPlayed};
    static constexpr int64_t kSpacing = 6;

    static AdReady IsInterAdReady(const AdRegistry& registry, ADTYPE adtype);
    // Whether a network took the request.
    static bool InterstitialShow(const AdRegistry& registry, ADTYPE adtype);
    static bool ShowInterstitialAd(const AdRegistry& registry, ADTYPE adtype);
    static bool ShowInterstitialAdConfig(const AdRegistry& registry, LookCount& lookCount);
    static ADTYPE GetInterstitialOkExclude(const AdRegistry& registry, ADTYPE exclude);

private:
    static bool WrapperReady(AdBase& ad);
    static bool SpacingOk();
};

}  // namespace K_SDK
