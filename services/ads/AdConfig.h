#pragma once
#include <memory>
#include <optional>
#include <string>

#include "services/ads/AdConfigItem.h"

namespace K_SDK {

// The weighting configuration; the optional interstitial section has the same form.
struct AdConfig {
    AdConfigItem cn;
    AdConfigItem other;
    int oneAdPlayMaxCount = 2;
    int InterstitialAdTime = 240;
    std::shared_ptr<AdConfig> InterstitialAd;

    // None, with the reason, unless the text is a well-formed configuration: both lists present,
    // names of networks, weights from 0 to kMaxWeight, and a weight for every name.
    static std::optional<AdConfig> Parse(const std::string& text, std::string& why);
    static constexpr int kMaxWeight = 1000000;
};

}  // namespace K_SDK
