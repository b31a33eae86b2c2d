/*
 * Cutting the turnip needs the knife selected in an open bag; it gives a slice, saves the cut and
 * closes the pop-up.
 */
#include "game/puzzles/mission1/M1Turnip.h"

#include "game/flow/GameDataManager.h"
#include "game/missions/MissionManager.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Bag.h"

ENGINE_REGISTER_TYPE(M1Turnip, BagPopBase)

void M1Turnip::Reflect(engine::TypeBuilder<M1Turnip>& t) { t.Method("Btn_TurnipClick", &M1Turnip::Btn_TurnipClick); }

void M1Turnip::Btn_TurnipClick() {
    WindowManager* windows = WindowManager::Instance();
    if (!windows || !windows->HasWindow(WindowName::Window_Bag)) return;
    auto* bag = windows->GetWindow<Window_Bag>(WindowName::Window_Bag);
    if (!bag->IsSelect("M1Knife")) return;
    bag->GetItem(GameDataManager::GetItemInfo("M1TurnipSlice"), true, true);
    GameDataManager::SaveOperationData("CutM1Turnip");
    // The knife serves two cuts; whichever comes second uses it up.
    if (GameDataManager::GetOpreationData("CutM1Brand")) bag->UseItem(true);
    // Set before ClosePop, so that the flag already holds while the pop-up is being closed.
    // Without a mission manager the flag is set but nothing closes here.
    m_IsDelete = true;
    if (MissionManager* missions = MissionManager::Instance()) missions->ClosePop();
}
