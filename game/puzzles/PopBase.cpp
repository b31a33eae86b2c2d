/*
 * Shows and hides a close-up and ties a saved flag, analytics and ads to those moments. The
 * buttons only ask the mission manager; Open and Close do the work on the object. Open asks for
 * the banner ad and Close hides it again.
 */
#include "game/puzzles/PopBase.h"

#include "game/flow/GameDataManager.h"
#include "game/missions/MissionManager.h"
#include "services/ads/AdManager.h"
#include "services/analytics/GameAnalysis.h"
#include "services/sdk/Tools.h"

ENGINE_REGISTER_TYPE(PopBase, engine::Behaviour)

void PopBase::Reflect(engine::TypeBuilder<PopBase>& t) {
    t.Field("m_ShowFg", &PopBase::m_ShowFg)
        .Method("Btn_Open", &PopBase::Btn_Open)
        .Method("Btn_Close", &PopBase::Btn_Close);
}

void PopBase::Init(const std::vector<std::string>&) {}

void PopBase::Btn_Open() {
    if (MissionManager* missions = MissionManager::Instance()) missions->OpenPop(this);
}

void PopBase::Btn_Close() {
    if (MissionManager* missions = MissionManager::Instance()) missions->ClosePop();
}

void PopBase::Open() {
    gameObject()->SetAsLastSibling();
    gameObject()->SetActive(true);
    const std::string& key = gameObject()->name();
    // The flag is keyed by the object's name, so renaming the object starts a new flag. Reopening
    // skips the save once it is set.
    if (!GameDataManager::GetOpreationData(key)) GameDataManager::SaveOperationData(key);
    if (GameDataManager::LastMission() == 1 && key == "Pop2TreeHouse") GameAnalysis::SetUserLevel(6);
    if (AdManager* ads = AdManager::Instance()) ads->ShowBannerAd();
}

void PopBase::Close() {
    gameObject()->SetActive(false);
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    if (K_SDK::Tools::IsGooglePlayOrIOS() && ads->IsInterAd_WaitTimeOk()) ads->ShowInterstitialAd_WaitTime(nullptr);
    // This stands outside the platform check because Open asks for the banner on every platform.
    ads->HideBannerAd();
}
