/*
 * Shows and hides a room panel and hangs side effects on those moments: an analytics user level on
 * opening and, on Google Play or iOS, a possible interstitial ad on closing. The button does not
 * open the panel itself but hands it to the mission manager. The level comes from a fixed table.
 */
#include "game/missions/PanelBase.h"

#include "game/flow/GameDataManager.h"
#include "game/missions/MissionManager.h"
#include "services/ads/AdManager.h"
#include "services/analytics/GameAnalysis.h"
#include "services/sdk/Tools.h"

ENGINE_REGISTER_TYPE(PanelBase, engine::Behaviour)

void PanelBase::Reflect(engine::TypeBuilder<PanelBase>& t) {
    t.Field("m_IsDrakOpenClose", &PanelBase::m_IsDrakOpenClose).Method("Btn_Open", &PanelBase::Btn_Open);
}

void PanelBase::Btn_Open() {
    if (MissionManager* missions = MissionManager::Instance()) missions->OpenPanel(this);
}

void PanelBase::Init() {}

int PanelBase::UserLevelOf(int LastMission, const std::string& panelName) {
    struct Row {
        int mission;
        const char* panel;
        int level;
    };
    static constexpr Row kLevels[] = {{0, "Panel1Room2", 2}, {0, "Panel1Room3", 3}, {1, "Panel2Room", 5},
                                      {2, "Panel2", 8},      {2, "Panel3", 9},      {3, "Panel3Beach", 11},
                                      {3, "Panel3House", 12}, {4, "Panel2", 14},    {4, "Panel3", 15}};
    // Both columns must match, because panel names repeat: "Panel2" gives 8 for mission 2 but 14
    // for mission 4.
    for (const Row& row : kLevels)
        if (row.mission == LastMission && panelName == row.panel) return row.level;
    return 0;
}

void PanelBase::Open() {
    gameObject()->SetActive(true);
    // A result of 0 means no row matched, and nothing is reported.
    if (int level = UserLevelOf(GameDataManager::LastMission(), gameObject()->name())) GameAnalysis::SetUserLevel(level);
}

void PanelBase::Close() {
    gameObject()->SetActive(false);
    if (!K_SDK::Tools::IsGooglePlayOrIOS()) return;
    AdManager* ads = AdManager::Instance();
    if (ads && ads->IsInterAd_WaitTimeOk()) ads->ShowInterstitialAd_WaitTime(nullptr);
}
