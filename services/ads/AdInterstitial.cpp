/*
 * Decides whether an interstitial may play and which registered network plays it. Readiness
 * questions run through Ready with WrapperReady as the test, and answer "not ready" for every
 * network while the spacing since the last show has not passed. ShowInterstitialAd and
 * ShowInterstitialAdConfig settle on a type and end in InterstitialShow, which checks the spacing
 * again, stamps lastPlayTime and sends PlayAd. That shared stamp is what makes one network's show
 * hold back all the others.
 */
#include "services/ads/AdInterstitial.h"

#include "engine/core/Debug.h"
#include "foundation/core/EventCenter.h"
#include "services/ads/AdRandomCtr.h"
#include "services/ads/AdWeightedChoice.h"
#include "services/sdk/Tools.h"

namespace K_SDK {

using namespace ad_registry;

bool AdInterstitial::WrapperReady(AdBase& ad) { return ad.IsFullScreenVideoAdReady() || ad.IsInterAdReady(ADTYPE::A_Auto); }

// With kSpacing at 6, a show stamped 100 blocks until the clock reads 106. kNeverPlayed is only
// half of INT64_MIN, so subtracting it from an ordinary timestamp does not overflow.
bool AdInterstitial::SpacingOk() { return Tools::GetNowTimeStamp() - *lastPlayTime >= kSpacing; }

AdReady AdInterstitial::IsInterAdReady(const AdRegistry& registry, ADTYPE adtype) {
    if (registry.empty() || !SpacingOk()) return {};
    return Ready(registry, adtype, &WrapperReady);
}

bool AdInterstitial::InterstitialShow(const AdRegistry& registry, ADTYPE adtype) {
    AdBase* chosen = nullptr;
    if (IsNamed(adtype)) {
        if (IsInterAdReady(registry, adtype).ready) chosen = Find(registry, adtype);
    } else {
        for (auto& [_, ad] : registry)
            if (WrapperReady(*ad)) {
                chosen = ad.get();
                break;
            }
    }
    // The named branch has already checked the spacing through IsInterAdReady, but the registry
    // walk above has not, so it is checked here for both.
    if (!chosen || !SpacingOk()) return false;
    *lastPlayTime = Tools::GetNowTimeStamp();
    if (chosen->IsFullScreenVideoAdReady()) chosen->ShowFullScreenVideoAd();
    else if (chosen->IsInterAdReady(ADTYPE::A_Auto)) chosen->ShowInterstitialAd(adtype);
    EventCenter::SendEvent(EventCenterName::PlayAd);
    return true;
}

bool AdInterstitial::ShowInterstitialAd(const AdRegistry& registry, ADTYPE adtype) {
    if (registry.empty()) return false;
    // A_Config also takes this path: it is not a named type, so one ready network is enough, and
    // InterstitialShow then takes the first ready one in registration order instead of the
    // priority list below.
    if (adtype != ADTYPE::A_Auto && IsInterAdReady(registry, adtype).ready) return InterstitialShow(registry, adtype);
    if (!IsInterAdReady(registry, ADTYPE::A_Auto).ready) return false;
    std::vector<ADTYPE> list = IsZhHans() ? std::vector{ADTYPE::A_TTAd, ADTYPE::A_Admob, ADTYPE::A_GDT}
                                          : std::vector{ADTYPE::A_Admob, ADTYPE::A_GDT, ADTYPE::A_TTAd};
    list.push_back(ADTYPE::A_EngineAd);
    list.push_back(ADTYPE::A_VungleAd);
    // InterstitialShow answers false for a type that is absent or not ready, so the loop moves on
    // to the next priority.
    for (ADTYPE t : WithRegistered(registry, std::move(list)))
        if (InterstitialShow(registry, t)) return true;
    return false;
}

ADTYPE AdInterstitial::GetInterstitialOkExclude(const AdRegistry& registry, ADTYPE exclude) {
    // Fallback reads only the readiness test, so the list, the cap of 0 and the empty labels have
    // no effect here.
    AdWeightedChoice choice{*AdRandomCtr::cn, 0, [&](ADTYPE t) { return IsInterAdReady(registry, t).ready; }, "", ""};
    return choice.Fallback(exclude);
}

bool AdInterstitial::ShowInterstitialAdConfig(const AdRegistry& registry, LookCount& lookCount) {
    bool zh = IsZhHans();
    engine::Debug::Log(zh ? "======插页 CN 随机=======" : "======插页 Other 随机=======");
    AdWeightedChoice choice{zh ? *AdRandomCtr::cnInterstitialAd : *AdRandomCtr::otherInterstitialAd,
                            *AdRandomCtr::oneAdPlayMaxCountInterstitialAd,
                            [&](ADTYPE t) { return IsInterAdReady(registry, t).ready; }, "  插页广告类型:",
                            "   即将播放插页广告: "};
    // Choose answers A_Auto when no configured entry is ready, and ShowInterstitialAd then walks
    // its priority list.
    return ShowInterstitialAd(registry, choice.Choose(lookCount));
}

}  // namespace K_SDK
