#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/ads/AdCtr.h"
#include "services/ads/ItemRandomObject.h"

namespace K_SDK {

// The weighted pick shared by interstitials and rewarded videos: a pick among the ready entries,
// a cap on repeats of one network, and a fallback pick past the cap.
struct AdWeightedChoice {
    const std::vector<ItemRandomObject>& list;
    int cap;
    std::function<bool(ADTYPE)> ready;
    const char* kindLabel;  // "  插页广告类型:" or "  观看广告类型:"
    const char* playLabel;  // "   即将播放插页广告: " or "   即将播放广告: "

    ADTYPE Choose(LookCount& lookCount) const;
    ADTYPE Fallback(ADTYPE exclude) const;
};

}  // namespace K_SDK
