/*
 * Draws one ready network by weight while limiting how often the same one repeats. Choose draws
 * from the configured list and keeps the caller's LookCount; once the cap is passed, it turns to
 * Fallback, which draws among all other ready types with built-in weights.
 */
#include "services/ads/AdWeightedChoice.h"

#include "engine/core/Debug.h"
#include "services/ads/AdRandomCtr.h"

namespace K_SDK {

ADTYPE AdWeightedChoice::Fallback(ADTYPE exclude) const {
    std::vector<ItemRandomObject> entries;
    const auto& all = AllADTYPE();
    for (size_t i = 0; i < all.size(); ++i) {
        ADTYPE t = all[i];
        if (t == exclude || !ready(t)) continue;
        ItemRandomObject e;
        e.item = static_cast<int>(i);
        // Only the proportions matter: if just A_TTAd and A_Admob are ready, they get 30 and 50
        // chances out of 80.
        e.Weight = t == ADTYPE::A_TTAd ? 30 : t == ADTYPE::A_Admob ? 50 : t == ADTYPE::A_GDT ? 30 : 10;
        e.name = ToString(t);
        e.adtype = t;
        entries.push_back(std::move(e));
    }
    return entries.empty() ? ADTYPE::A_Auto : AdRandomCtr::GetItemRandom3(entries).adtype;
}

ADTYPE AdWeightedChoice::Choose(LookCount& lookCount) const {
    std::vector<ItemRandomObject> kept;
    // If nothing is kept, lookCount stays as it was and the answer is A_Auto.
    for (const auto& e : list)
        if (ready(e.adtype)) kept.push_back(e);
    ADTYPE chosen = ADTYPE::A_Auto;
    std::string prefix;
    if (!kept.empty()) {
        ItemRandomObject pick = AdRandomCtr::GetItemRandom3(kept);
        if (lookCount.type == pick.adtype) {
            ++lookCount.count;
        } else {
            lookCount.type = pick.adtype;
            lookCount.count = 1;
        }
        prefix = "随机命中:" + pick.name + kindLabel + ToString(lookCount.type) + " 播放次数: " +
                 std::to_string(lookCount.count);
        // With a cap of 2, the third hit in a row on one network makes the count 3 and goes to
        // Fallback without that network.
        if (lookCount.count <= cap) {
            chosen = pick.adtype;
        } else {
            chosen = Fallback(pick.adtype);
            // The fallback's network is not counted, so the next hit starts again at 1.
            lookCount = LookCount{ADTYPE::A_Auto, 0};
        }
    }
    engine::Debug::Log(prefix + playLabel + ToString(chosen));
    return chosen;
}

}  // namespace K_SDK
