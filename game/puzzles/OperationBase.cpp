/*
 * Gives scene operations their shared parts: a saved number, the check for a needed bag item, a
 * text for a refused tap and a call into the open chapter. The number is not cached here: both
 * m_Value forms go to GameDataManager under m_OperationName, so operations with the same name
 * share one value. The bag, UI root and mission may be absent, and the helpers allow for that.
 */
#include "game/puzzles/OperationBase.h"

#include "engine/core/Object.h"
#include "game/flow/GameDataManager.h"
#include "game/missions/MissionBase.h"
#include "game/missions/MissionManager.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Bag.h"

ENGINE_REGISTER_TYPE(OperationBase, engine::Behaviour)

void OperationBase::Reflect(engine::TypeBuilder<OperationBase>& t) {
    t.Field("m_OperationName", &OperationBase::m_OperationName)
        .Field("m_NeedItemName", &OperationBase::m_NeedItemName)
        .Field("m_FloatingTextId", &OperationBase::m_FloatingTextId)
        .Field("m_ItemDestroy", &OperationBase::m_ItemDestroy);
}

int OperationBase::m_Value() const { return GameDataManager::GetMissionData(m_OperationName, 0); }

void OperationBase::m_Value(int value) { GameDataManager::SaveMissionData(m_OperationName, std::to_string(value)); }

Window_Bag* OperationBase::Bag() {
    WindowManager* windows = WindowManager::Instance();
    if (!windows || !windows->HasWindow(WindowName::Window_Bag)) return nullptr;
    return windows->GetWindow<Window_Bag>(WindowName::Window_Bag);
}

bool OperationBase::ChargeItem() {
    if (m_NeedItemName.empty()) return true;
    Window_Bag* bag = Bag();
    // A missing bag refuses the tap just as a wrong selection does.
    if (!bag || !bag->IsSelect(m_NeedItemName)) {
        ShowFloatingText();
        return false;
    }
    // With m_ItemDestroy set, a true result means UseItem has already been called, so call this
    // once per tap.
    if (m_ItemDestroy) bag->UseItem(true);
    return true;
}

void OperationBase::ShowFloatingText() const {
    if (m_FloatingTextId.empty()) return;
    if (UIRoot* root = UIRoot::Instance->get()) root->ShowTop(m_FloatingTextId);
}

void OperationBase::CallMissionAction(const std::string& name) {
    MissionManager* missions = MissionManager::Instance();
    MissionBase* mission = missions ? missions->m_MissionNow.get() : nullptr;
    if (mission) MissionBase::CallAction(mission, name);
}
