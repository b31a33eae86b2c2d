/*
 * Picks a registered network for three display formats and shows or hides the ad through it. The
 * formats share one algorithm: each public method passes the AdBase members that test and show its
 * format, and ShowAd tries the requested network before a reordered list of candidates. Hiding
 * involves no choice and goes to every registered wrapper.
 */
#include "services/ads/AdBanner.h"

#include "engine/core/Debug.h"
#include "services/sdk/Tools.h"

namespace K_SDK {

using namespace ad_registry;

AdReady AdBanner::IsReady(const AdRegistry& registry, ADTYPE adtype, Test test) {
    // The wrapper is asked with A_Auto; the requested adtype goes to Ready alone.
    return Ready(registry, adtype, [test](AdBase& ad) { return (ad.*test)(ADTYPE::A_Auto); });
}

AdReady AdBanner::IsBannerReady(const AdRegistry& r, ADTYPE t) { return IsReady(r, t, &AdBase::IsBannerReady); }
AdReady AdBanner::IsCubeBannerReady(const AdRegistry& r, ADTYPE t) { return IsReady(r, t, &AdBase::IsCubeReady); }
AdReady AdBanner::IsExpressFeedReady(const AdRegistry& r, ADTYPE t) { return IsReady(r, t, &AdBase::IsExpressFeedReady); }

void AdBanner::ShowAd(const AdRegistry& registry, ADTYPE adtype, Test test, Show show, const char* prefix,
                      const char* suffix) {
    if (registry.empty()) return;
    // Returns false when the network is unregistered or not ready, which lets the loop below move
    // on to the next candidate.
    auto showThrough = [&](ADTYPE t) {
        AdBase* ad = Find(registry, t);
        if (!ad || !(ad->*test)(ADTYPE::A_Auto)) return false;
        engine::Debug::Log(prefix + ToString(t) + suffix);
        (ad->*show)(ADTYPE::A_Auto);
        return true;
    };
    // A request for one network is a preference: if A_GDT is not ready, control falls through and
    // A_Admob may be shown instead.
    if (adtype != ADTYPE::A_Auto && IsReady(registry, adtype, test).ready) {
        showThrough(adtype);
        return;
    }
    if (!IsReady(registry, ADTYPE::A_Auto, test).ready) return;
    std::vector<ADTYPE> list = IsZhHans() ? std::vector{ADTYPE::A_TTAd, ADTYPE::A_GDT, ADTYPE::A_Admob, ADTYPE::A_MTGAD}
                                          : std::vector{ADTYPE::A_Admob, ADTYPE::A_GDT, ADTYPE::A_TTAd, ADTYPE::A_MTGAD};
    // Appends registered networks that the four above leave out, such as A_VungleAd, so they can
    // be chosen too. Listed networks that are not registered are skipped later by Find.
    list = WithRegistered(registry, std::move(list));
    list = Tools::RandomSortList(&list);
    for (ADTYPE t : list)
        if (showThrough(t)) return;
}

void AdBanner::ShowBannerAd(const AdRegistry& r, ADTYPE t) {
    ShowAd(r, t, &AdBase::IsBannerReady, &AdBase::ShowBannerAd, "======显示 ", " Banner");
}
void AdBanner::ShowCubeBannerAd(const AdRegistry& r, ADTYPE t) {
    ShowAd(r, t, &AdBase::IsCubeReady, &AdBase::ShowClueAd, "======显示 ", "中间方形 Banner");
}
void AdBanner::ShowExpressFeedAd(const AdRegistry& r, ADTYPE t) {
    ShowAd(r, t, &AdBase::IsExpressFeedReady, &AdBase::ShowExpressFeedAd, "======显示 ", "信息流广告");
}
void AdBanner::HideBannerAd(const AdRegistry& r) {
    // The showing network is not remembered, so all of them are told to hide.
    for (auto& [_, ad] : r) ad->HideBannerAd();
}
void AdBanner::HideCubeBannerAd(const AdRegistry& r) {
    for (auto& [_, ad] : r) ad->HideClueAd();
}
void AdBanner::HideExpressFeedAd(const AdRegistry& r) {
    for (auto& [_, ad] : r) ad->HideExpressFeedAd();
}

}  // namespace K_SDK
