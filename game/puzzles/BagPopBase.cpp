/*
 * Closes a pop-up and settles what happens to the bag item it belongs to. Init takes the item name
 * from the first parameter and restores the operations. Close then checks their values and either
 * tells the bag that the pop-up is closed, or deletes the item and has the mission manager destroy
 * the pop-up.
 */
#include "game/puzzles/BagPopBase.h"

#include <algorithm>

#include "game/missions/MissionManager.h"
#include "game/puzzles/OperationBase.h"
#include "game/windows/Window_Bag.h"
#include "game/ui/WindowManager.h"

ENGINE_REGISTER_TYPE(BagPopBase, PopBase)

void BagPopBase::Reflect(engine::TypeBuilder<BagPopBase>& t) { t.Field("m_Operations", &BagPopBase::m_Operations); }

void BagPopBase::Init(const std::vector<std::string>& paramters) {
    PopBase::Init(paramters);
    if (!paramters.empty()) m_BagItemName = paramters[0];
    for (auto& operation : m_Operations)
        if (operation) operation->Init();
}

void BagPopBase::ChargeDelete() {
    // all_of is true for an empty range, so without this check a pop-up with no operations would
    // be marked for deletion.
    if (m_Operations.empty()) return;
    // A null entry counts as not done.
    if (std::all_of(m_Operations.begin(), m_Operations.end(), [](const auto& o) { return o && o->m_Value() == 1; }))
        m_IsDelete = true;
}

void BagPopBase::Close() {
    PopBase::Close();
    ChargeDelete();
    if (m_BagItemName.empty()) return;
    WindowManager* windows = WindowManager::Instance();
    auto* bag = windows && windows->HasWindow(WindowName::Window_Bag)
                    ? windows->GetWindow<Window_Bag>(WindowName::Window_Bag)
                    : nullptr;
    if (!m_IsDelete) {
        if (bag) bag->CloseBagPop(m_BagItemName);
        return;
    }
    if (bag) bag->DeleteItem(m_BagItemName);
    if (MissionManager* missions = MissionManager::Instance()) missions->DestroyBagPop(m_BagItemName);
}
