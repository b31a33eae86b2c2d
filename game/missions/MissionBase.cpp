/*
 * Gives chapters a common life cycle: one-time preparation of pop-ups and panels, catching up with
 * the saved chapter step, then showing and hiding the scene object. m_ChapterIndex remembers how
 * far the scene has been brought, so each opening initialises only what was gained since. Init
 * must come before Open, which uses the window found there.
 */
#include "game/missions/MissionBase.h"

#include <algorithm>

#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/missions/MissionManager.h"
#include "game/missions/PanelBase.h"
#include "game/puzzles/PopBase.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Common.h"
#include "services/ads/AdManager.h"

ENGINE_REGISTER_TYPE(MissionBase, engine::Behaviour)

void MissionBase::Reflect(engine::TypeBuilder<MissionBase>& t) {
    t.Field("m_Pops", &MissionBase::m_Pops)
        .Field("m_Panels", &MissionBase::m_Panels)
        .Field("m_OperationDatas", &MissionBase::m_OperationDatas)
        .Field("m_ChapterLocks", &MissionBase::m_ChapterLocks)
        .Field("m_ChapterIndex", &MissionBase::m_ChapterIndex)
        .Field("m_CloseDestroy", &MissionBase::m_CloseDestroy)
        .Method("Btn_ClosePanel", &MissionBase::Btn_ClosePanel)
        .Method("Btn_GoToMission", &MissionBase::Btn_GoToMission);
}

void MissionBase::Init(MissionName Name) {
    m_MissionName = Name;
    WindowManager* windows = WindowManager::Instance();
    // Looked up only here: if the window does not exist at this moment, m_Common is null and Open
    // skips the name refresh.
    m_Common = windows && windows->HasWindow(WindowName::Window_Common)
                   ? windows->GetWindow<Window_Common>(WindowName::Window_Common)
                   : nullptr;
    for (auto& pop : m_Pops)
        if (pop) pop->Init({});
    for (auto& panel : m_Panels)
        if (panel) panel->Init();
}

void MissionBase::InitOperation() {
    const int step = GameDataManager::ChapterIndex();
    const int steps = static_cast<int>(m_OperationDatas.size());
    // The saved step itself is excluded: with m_ChapterIndex at 2 and a saved step of 5, steps 2,
    // 3 and 4 are initialised, locks before operations. A step beyond m_OperationDatas is skipped,
    // and one beyond m_ChapterLocks simply has no locks.
    for (int i = std::max(m_ChapterIndex, 0); i < step && i < steps; ++i) {
        if (i < static_cast<int>(m_ChapterLocks.size()))
            for (ChapterLock& lock : m_ChapterLocks[static_cast<size_t>(i)].m_Locks) lock.Init();
        for (auto& operation : m_OperationDatas[static_cast<size_t>(i)].m_ChapterOperationDatas)
            if (operation) operation->Init();
    }
    // Stored even when the lists are shorter than the step, so a repeated call with the same step
    // does nothing.
    m_ChapterIndex = step;
}

void MissionBase::Open() {
    // Catching up comes before SetActive, so the scene is not activated in its earlier state.
    if (m_ChapterIndex != GameDataManager::ChapterIndex()) InitOperation();
    gameObject()->SetAsLastSibling();
    gameObject()->SetActive(true);
    if (m_Common) m_Common->RefreshName(this);
    if (UIRoot* root = UIRoot::Instance->get()) root->CloseLoading(true);
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAd_WaitTime(nullptr);
}

void MissionBase::Close() {
    gameObject()->SetActive(false);
    if (MissionManager* missions = MissionManager::Instance()) {
        // The stacks belong to the manager and outlive this scene; left alone, they would still
        // list panels and pop-ups of a closed chapter.
        missions->CloseAllPanel();
        missions->CloseAllPop();
    }
}

void MissionBase::Btn_ClosePanel() {
    SoundManager::PlayButton();
    if (MissionManager* missions = MissionManager::Instance()) missions->ClosePanel();
}

void MissionBase::Btn_GoToMission(int Missionindex) {
    if (GameManager* game = GameManager::Instance()) game->GoTo(Missionindex, true);
}

bool MissionBase::CallAction(MissionBase* mission, const std::string& name) {
    return mission && engine::TypeRegistry::Invoke(mission, name);
}
