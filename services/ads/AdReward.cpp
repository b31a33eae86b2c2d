/*
 * Decides which network plays a rewarded video. ShowRewardAd works from a priority list and
 * ShowRewardAdConfig from the configured weights, and both hand the chosen type to
 * RewardVideoShow, which asks for readiness again, starts the video and sends PlayAd. The caller
 * owns the LookCount: Choose updates it, while ShowRewardAd only reads it to avoid repeating a
 * network.
 */
#include "services/ads/AdReward.h"

#include "engine/core/Debug.h"
#include "foundation/core/EventCenter.h"
#include "services/ads/AdRandomCtr.h"
#include "services/ads/AdWeightedChoice.h"

namespace K_SDK {

using namespace ad_registry;

namespace {
bool WrapperReady(AdBase& ad) { return ad.IsRewardAdReady(ADTYPE::A_Auto); }
}  // namespace

AdReady AdReward::IsRewardAdReady(const AdRegistry& registry, ADTYPE adtype) {
    return Ready(registry, adtype, &WrapperReady);
}

// A named type plays only if that network itself is ready, with no substitute. A_Auto and A_Config
// take the first ready wrapper in registration order.
bool AdReward::RewardVideoShow(const AdRegistry& registry, ADTYPE adtype) {
    AdBase* chosen = nullptr;
    if (IsNamed(adtype)) {
        if (IsRewardAdReady(registry, adtype).ready) chosen = Find(registry, adtype);
    } else {
        for (auto& [_, ad] : registry)
            if (WrapperReady(*ad)) {
                chosen = ad.get();
                break;
            }
    }
    if (!chosen) return false;
    chosen->ShowRewardAd(adtype);
    EventCenter::SendEvent(EventCenterName::PlayAd);
    return true;
}

bool AdReward::ShowRewardAd(const AdRegistry& registry, const LookCount& lookCount, ADTYPE adtype) {
    if (registry.empty()) return false;
    if (adtype != ADTYPE::A_Auto && IsRewardAdReady(registry, adtype).ready) return RewardVideoShow(registry, adtype);
    if (!IsRewardAdReady(registry, ADTYPE::A_Auto).ready) return false;
    std::vector<ADTYPE> list = IsZhHans()
                                   ? std::vector{ADTYPE::A_TTAd, ADTYPE::A_GDT, ADTYPE::A_Admob, ADTYPE::A_EngineAd}
                                   : std::vector{ADTYPE::A_Admob, ADTYPE::A_FaceBook, ADTYPE::A_EngineAd, ADTYPE::A_MTGAD};
    list.push_back(ADTYPE::A_VungleAd);
    // Adds the registered networks the priorities leave out, so one that is ready can still be
    // reached as a last choice.
    list = WithRegistered(registry, std::move(list));
    for (ADTYPE t : list) {
        // With a LookCount of A_Admob and 2, the first pass leaves A_Admob out so that another
        // network gets its turn.
        if (lookCount.count > 1 && t == lookCount.type) continue;
        if (RewardVideoShow(registry, t)) return true;
    }
    // The second pass drops that exclusion, so a repeated network still plays when it is the only
    // one ready.
    for (ADTYPE t : list)
        if (RewardVideoShow(registry, t)) return true;
    return false;
}

ADTYPE AdReward::GetRewardOkExclude(const AdRegistry& registry, ADTYPE exclude) {
    // Only the readiness test matters to Fallback; the list, cap and labels are there to fill the
    // structure.
    AdWeightedChoice choice{*AdRandomCtr::cn, 0, [&](ADTYPE t) { return IsRewardAdReady(registry, t).ready; }, "", ""};
    return choice.Fallback(exclude);
}

bool AdReward::ShowRewardAdConfig(const AdRegistry& registry, LookCount& lookCount) {
    bool zh = IsZhHans();
    engine::Debug::Log(zh ? "======CN 随机=======" : "======Other 随机=======");
    AdWeightedChoice choice{zh ? *AdRandomCtr::cn : *AdRandomCtr::other, *AdRandomCtr::oneAdPlayMaxCount,
                            [&](ADTYPE t) { return IsRewardAdReady(registry, t).ready; }, "  观看广告类型:",
                            "   即将播放广告: "};
    // Choose has already updated lookCount, whether or not the show succeeds. If it answers
    // A_Auto, the first ready network plays, and the result is false when there is none.
    return RewardVideoShow(registry, choice.Choose(lookCount));
}

}  // namespace K_SDK

