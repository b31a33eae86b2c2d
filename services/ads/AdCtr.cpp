#include "services/ads/AdCtr.h"

#include <algorithm>
#include <random>

#include "engine/core/Application.h"
#include "foundation/core/EventCenter.h"
#include "foundation/core/Log.h"
#include "services/sdk/Tools.h"

namespace K_SDK {

namespace {
bool IsZhHans() { return engine::Application::systemLanguage() == engine::SystemLanguage::ChineseSimplified; }

bool Contains(const std::vector<ADTYPE>& list, ADTYPE t) { return std::find(list.begin(), list.end(), t) != list.end(); }
}  // namespace

void AdCtr::Init() {
    lookCount = {};
    lookInterstitialCount = {};
    for (auto& [_, ad] : m_AdDic) ad->RegisterInit();
    std::string names;
    for (auto& [type, _] : m_AdDic) names += ToString(type) + "  ";
    Log::i("===使用了的广告:" + names);
}

void AdCtr::RegisterAd(ADTYPE type, std::shared_ptr<AdBase> ad) {
    if (!ad) return;
    if (Find(type)) {
        engine::Debug::LogWarning("==  已经创建过了:" + ToString(type));
        return;
    }
    m_AdDic.emplace_back(type, std::move(ad));
}

AdBase* AdCtr::Find(ADTYPE type) const {
    for (auto& [key, ad] : m_AdDic)
        if (key == type) return ad.get();
    return nullptr;
}

void AdCtr::Update() {
    for (auto& [_, ad] : m_AdDic) ad->Update();
}

bool AdCtr::AnyReady(ADTYPE adtype, Test test, const char* what, bool logOnlyWhenReady) {
    std::string ready;
    for (auto& [type, ad] : m_AdDic)
        if (((*ad).*test)(ADTYPE::A_Auto)) ready += ToString(type) + ",";
    bool answer = !ready.empty();
    if (IsNamed(adtype)) {
        AdBase* ad = Find(adtype);
        answer = ad && (ad->*test)(ADTYPE::A_Auto);
    }
    if (!ready.empty() && (!logOnlyWhenReady || answer)) Log::i(std::string(what) + ready);
    return answer;
}

std::vector<ADTYPE> AdCtr::WithRegistered(std::vector<ADTYPE> list) const {
    for (auto& [type, _] : m_AdDic)
        if (!Contains(list, type)) list.push_back(type);
    return list;
}

void AdCtr::BannerShow(ADTYPE adtype, Test test, Show show) {
    if (IsNamed(adtype))
        if (AdBase* ad = Find(adtype); ad && (ad->*test)(ADTYPE::A_Auto)) {
            (ad->*show)(adtype);
            return;
        }
    bool any = false;
    for (auto& [_, ad] : m_AdDic) any = any || ((*ad).*test)(ADTYPE::A_Auto);
    if (!any) return;
    std::vector<ADTYPE> list = IsZhHans() ? std::vector{ADTYPE::A_TTAd, ADTYPE::A_GDT, ADTYPE::A_Admob, ADTYPE::A_MTGAD}
                                          : std::vector{ADTYPE::A_Admob, ADTYPE::A_GDT, ADTYPE::A_TTAd, ADTYPE::A_MTGAD};
    list = WithRegistered(std::move(list));
    static std::mt19937 shuffler{std::random_device{}()};
    std::shuffle(list.begin(), list.end(), shuffler);
    for (ADTYPE t : list)
        if (AdBase* ad = Find(t); ad && (ad->*test)(ADTYPE::A_Auto)) {
            Log::i("===显示广告:" + ToString(t));
            (ad->*show)(t);
            return;
        }
}

bool AdCtr::IsBannerReady(ADTYPE adtype) { return AnyReady(adtype, &AdBase::IsBannerReady, "===Banner可用:", true); }
void AdCtr::ShowBannerAd(ADTYPE adtype) { BannerShow(adtype, &AdBase::IsBannerReady, &AdBase::ShowBannerAd); }
void AdCtr::HideBannerAd() {
    for (auto& [_, ad] : m_AdDic) ad->HideBannerAd();
}
bool AdCtr::IsCubeReady(ADTYPE adtype) { return AnyReady(adtype, &AdBase::IsCubeReady, "===方块可用:", false); }
void AdCtr::ShowClueAd(ADTYPE adtype) { BannerShow(adtype, &AdBase::IsCubeReady, &AdBase::ShowClueAd); }
void AdCtr::HideClueAd() {
    for (auto& [_, ad] : m_AdDic) ad->HideClueAd();
}
bool AdCtr::IsExpressFeedReady(ADTYPE adtype) { return AnyReady(adtype, &AdBase::IsExpressFeedReady, "===信息流可用:", false); }
void AdCtr::ShowExpressFeedAd(ADTYPE adtype) { BannerShow(adtype, &AdBase::IsExpressFeedReady, &AdBase::ShowExpressFeedAd); }
void AdCtr::HideExpressFeedAd() {
    for (auto& [_, ad] : m_AdDic) ad->HideExpressFeedAd();
}

void AdCtr::OnExitGame() {
    for (auto& [_, ad] : m_AdDic) ad->OnExitGame();
}

bool AdCtr::InterReady(AdBase& ad) { return ad.IsFullScreenVideoAdReady() || ad.IsInterAdReady(ADTYPE::A_Auto); }

bool AdCtr::SpacingOk() const { return Tools::GetNowTimeStamp() - lastPlayTime >= kInterstitialSpacing; }

bool AdCtr::IsInterAdReady(ADTYPE adtype) {
    if (!SpacingOk()) return false;
    if (IsNamed(adtype)) {
        AdBase* ad = Find(adtype);
        return ad && InterReady(*ad);
    }
    for (auto& [_, ad] : m_AdDic)
        if (InterReady(*ad)) return true;
    return false;
}

bool AdCtr::InterstitialShow(ADTYPE adtype) {
    AdBase* chosen = nullptr;
    if (IsNamed(adtype)) {
        if (AdBase* ad = Find(adtype); ad && InterReady(*ad)) chosen = ad;
    } else {
        for (auto& [_, ad] : m_AdDic)
            if (InterReady(*ad)) {
                chosen = ad.get();
                break;
            }
    }
    if (!chosen || !SpacingOk()) return false;
    lastPlayTime = Tools::GetNowTimeStamp();
    if (chosen->IsFullScreenVideoAdReady()) chosen->ShowFullScreenVideoAd();
    else chosen->ShowInterstitialAd(adtype);
    EventCenter::SendEvent(EventCenterName::PlayAd);
    return true;
}

bool AdCtr::TryShowInterstitialAd(ADTYPE adtype) {
    if (IsNamed(adtype) && InterstitialShow(adtype)) return true;
    std::vector<ADTYPE> list = IsZhHans() ? std::vector{ADTYPE::A_TTAd, ADTYPE::A_Admob, ADTYPE::A_GDT}
                                          : std::vector{ADTYPE::A_Admob, ADTYPE::A_GDT, ADTYPE::A_TTAd};
    list.push_back(ADTYPE::A_EngineAd);
    list.push_back(ADTYPE::A_VungleAd);
    for (ADTYPE t : WithRegistered(std::move(list)))
        if (Find(t) && InterstitialShow(t)) return true;
    return false;
}

bool AdCtr::IsRewardAdReady(ADTYPE adtype) {
    if (IsNamed(adtype)) {
        AdBase* ad = Find(adtype);
        return ad && ad->IsRewardAdReady(ADTYPE::A_Auto);
    }
    for (auto& [_, ad] : m_AdDic)
        if (ad->IsRewardAdReady(ADTYPE::A_Auto)) return true;
    return false;
}

bool AdCtr::RewardVideoShow(ADTYPE adtype) {
    AdBase* ad = Find(adtype);
    if (!ad || !ad->IsRewardAdReady(ADTYPE::A_Auto)) return false;
    ad->ShowRewardAd(adtype);
    EventCenter::SendEvent(EventCenterName::PlayAd);
    return true;
}

bool AdCtr::TryShowRewardAd(ADTYPE adtype) {
    if (IsNamed(adtype)) return RewardVideoShow(adtype);
    std::vector<ADTYPE> list = IsZhHans()
                                   ? std::vector{ADTYPE::A_TTAd, ADTYPE::A_GDT, ADTYPE::A_Admob, ADTYPE::A_EngineAd}
                                   : std::vector{ADTYPE::A_Admob, ADTYPE::A_FaceBook, ADTYPE::A_EngineAd, ADTYPE::A_MTGAD};
    list.push_back(ADTYPE::A_VungleAd);
    list = WithRegistered(std::move(list));
    for (int pass = 0; pass < 2; ++pass)
        for (ADTYPE t : list) {
            if (pass == 0 && lookCount.count > 1 && t == lookCount.type) continue;
            if (RewardVideoShow(t)) return true;
        }
    return false;
}

}  // namespace K_SDK
