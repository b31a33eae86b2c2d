/*
 * Holds the network wrappers and routes each ad request to the scheduler of its format. Init or
 * RegisterAd has to fill m_AdDic before a request can be served. Readiness methods fetch a result,
 * log the network names and return the flag; show methods delegate to AdBanner, AdInterstitial or
 * AdReward. Reward and interstitial requests have separate counters, which this class keeps and
 * hands to the schedulers.
 */
#include "services/ads/AdCtr.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "foundation/core/Log.h"
#include "services/ads/AdBanner.h"
#include "services/ads/AdInterstitial.h"
#include "services/ads/AdReward.h"
#include "services/ads/DuvoADManager.h"
#include "services/ads/EngineAdMgr.h"
#include "services/ads/GDTAdsMgr.h"
#include "services/ads/Google_AdmobAdMgr.h"
#include "services/ads/TTAdsMgr.h"
#include "services/ads/VIVOAdsMgr.h"
#include "services/ads/VungleAdMgr.h"
#include "services/analytics/BDTrackAdapter.h"
#include "services/analytics/GDTActionTrackAdapter.h"

namespace K_SDK {

namespace ad_registry {
// Scans in registration order. The registry keeps ownership of the returned pointer, and an
// unregistered type gives null.
AdBase* Find(const AdRegistry& registry, ADTYPE type) {
    for (auto& [key, ad] : registry)
        if (key == type) return ad.get();
    return nullptr;
}

// Simplified Chinese alone counts; any other system language, Traditional Chinese included, gives
// false.
bool IsZhHans() { return engine::Application::systemLanguage() == engine::SystemLanguage::ChineseSimplified; }

// Keeps the given order in front and adds missing types in registration order: A_TTAd, A_GDT with
// A_Admob, A_GDT registered gives A_TTAd, A_GDT, A_Admob.
std::vector<ADTYPE> WithRegistered(const AdRegistry& registry, std::vector<ADTYPE> list) {
    for (auto& [type, _] : registry)
        if (std::find(list.begin(), list.end(), type) == list.end()) list.push_back(type);
    return list;
}
}  // namespace ad_registry

namespace {
void LogReady(const char* what, const AdReady& r, bool onlyWhenReady) {
    // With onlyWhenReady set, names of a result that is not ready are kept out of the log.
    if (!r.names.empty() && (!onlyWhenReady || r.ready)) Log::i(what + r.names);
}
}  // namespace

void AdCtr::Init() {
    lookCount = {};
    lookInterstitialCount = {};
    Google_AdmobAdMgr::Create(ADTYPE::A_Admob, m_AdDic);
    TTAdsMgr::Create(ADTYPE::A_TTAd, m_AdDic);
    EngineAdMgr::Create(ADTYPE::A_EngineAd, m_AdDic);
    VungleAdMgr::Create(ADTYPE::A_VungleAd, m_AdDic);
    GDTAdsMgr::Create(ADTYPE::A_GDT, m_AdDic);
    DuvoADManager::Create(ADTYPE::A_DuvoAD, m_AdDic);
    VIVOAdsMgr::Create(ADTYPE::A_VIVO, m_AdDic);
    GDTActionTrackAdapter::Init();
    BDTrackAdapter::Init();
    std::string names;
    // A second pass, so every Create call has finished before the first RegisterInit runs. A
    // wrapper added later through RegisterAd does not get this call here.
    for (auto& [type, ad] : m_AdDic) {
        ad->RegisterInit();
        names += ToString(type) + "  ";
    }
    Log::i("===使用了的广告:" + names);
}

void AdCtr::RegisterAd(std::shared_ptr<AdBase> ad) {
    // ad is copied, not moved: moving it in the same call could empty it before ad->adType is
    // read, as argument order is not fixed.
    if (ad) RegisterAd(ad->adType, ad);
}

// The key may differ from ad->adType. Lookup and the banner log use the key, while the events sent
// by AdBase use adType.
void AdCtr::RegisterAd(ADTYPE type, std::shared_ptr<AdBase> ad) {
    if (!ad) return;
    if (Find(type)) {
        engine::Debug::LogWarning("==  已经创建过了:" + ToString(type));
        return;
    }
    m_AdDic.emplace_back(type, std::move(ad));
}

void AdCtr::Update() {
    for (auto& [_, ad] : m_AdDic) ad->Update();
}

bool AdCtr::IsBannerReady(ADTYPE adtype) {
    AdReady r = AdBanner::IsBannerReady(m_AdDic, adtype);
    LogReady("======准备好了的Banner广告======:", r, true);
    return r.ready;
}
void AdCtr::ShowBannerAd(ADTYPE adtype) {
    // This check also writes the log line. ShowClueAd and ShowExpressFeedAd go without it and rely
    // on the test inside AdBanner.
    if (IsBannerReady(adtype)) AdBanner::ShowBannerAd(m_AdDic, adtype);
}
void AdCtr::HideBannerAd() { AdBanner::HideBannerAd(m_AdDic); }

bool AdCtr::IsCubeReady(ADTYPE adtype) {
    AdReady r = AdBanner::IsCubeBannerReady(m_AdDic, adtype);
    LogReady("======准备好了的 中间方形 Banner广告======:", r, true);
    return r.ready;
}
void AdCtr::ShowClueAd(ADTYPE adtype) { AdBanner::ShowCubeBannerAd(m_AdDic, adtype); }
void AdCtr::HideClueAd() { AdBanner::HideCubeBannerAd(m_AdDic); }

bool AdCtr::IsExpressFeedReady(ADTYPE adtype) {
    AdReady r = AdBanner::IsExpressFeedReady(m_AdDic, adtype);
    LogReady("======准备好了的 信息流广告======:", r, true);
    return r.ready;
}
void AdCtr::ShowExpressFeedAd(ADTYPE adtype) { AdBanner::ShowExpressFeedAd(m_AdDic, adtype); }
void AdCtr::HideExpressFeedAd() { AdBanner::HideExpressFeedAd(m_AdDic); }

void AdCtr::OnExitGame() {
    for (auto& [_, ad] : m_AdDic) ad->OnExitGame();
}

bool AdCtr::IsInterAdReady(ADTYPE adtype) {
    AdReady r = AdInterstitial::IsInterAdReady(m_AdDic, adtype);
    // Passing false logs the names even if the result is not ready, unlike the banner formats.
    LogReady("======准备好了的插页广告======:", r, false);
    return r.ready;
}

void AdCtr::ShowInterstitialAdConfig() { AdInterstitial::ShowInterstitialAdConfig(m_AdDic, lookInterstitialCount); }

bool AdCtr::TryShowInterstitialAd(ADTYPE adtype) {
    // A_Config selects the scheduler method instead of naming a network; other values go on as the
    // requested type, without the counter.
    if (adtype == ADTYPE::A_Config) return AdInterstitial::ShowInterstitialAdConfig(m_AdDic, lookInterstitialCount);
    return AdInterstitial::ShowInterstitialAd(m_AdDic, adtype);
}

bool AdCtr::IsRewardAdReady(ADTYPE adtype) {
    AdReady r = AdReward::IsRewardAdReady(m_AdDic, adtype);
    LogReady("======准备好了的激励广告======:", r, false);
    return r.ready;
}

// Same answer as IsRewardAdReady but without this class's log line, which suits frequent polling.
bool AdCtr::IsRewardAdOk2(ADTYPE adtype) { return AdReward::IsRewardAdReady(m_AdDic, adtype).ready; }

void AdCtr::ShowRewardAdConfig() { AdReward::ShowRewardAdConfig(m_AdDic, lookCount); }

void AdCtr::ShowRewardAd2() { AdReward::ShowRewardAd(m_AdDic, lookCount, ADTYPE::A_Auto); }

bool AdCtr::TryShowRewardAd(ADTYPE adtype) {
    // Both branches receive lookCount, whereas for interstitials only the configured one gets a
    // counter.
    if (adtype == ADTYPE::A_Config) return AdReward::ShowRewardAdConfig(m_AdDic, lookCount);
    return AdReward::ShowRewardAd(m_AdDic, lookCount, adtype);
}

}  // namespace K_SDK
