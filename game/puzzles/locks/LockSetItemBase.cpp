/*
 * Runs a lock whose slots take items from the bag, with m_MyKey holding the item index in each
 * slot. CloseInit rebuilds that state from the saved data; a tap either empties a filled slot back
 * into the bag or puts the selected item in. Changes made by taps are saved at once, and a
 * placement ends with the check that opens the lock.
 */
#include "game/puzzles/locks/LockSetItemBase.h"

#include <algorithm>

#include "game/flow/GameDataManager.h"
#include "game/ui/Extension.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Bag.h"

ENGINE_REGISTER_TYPE(LockSetItemBase, LockBase)

void LockSetItemBase::Reflect(engine::TypeBuilder<LockSetItemBase>& t) {
    t.Field("m_ItemNames", &LockSetItemBase::m_ItemNames)
        .Field("m_ItemSprites", &LockSetItemBase::m_ItemSprites)
        .Field("m_CanGet", &LockSetItemBase::m_CanGet);
}

// The slot must not be null; both callers test it first. The sprite is set before the size, which
// is taken from it.
void LockSetItemBase::ShowItem(engine::Image* slot, int item) {
    if (item < 0 || static_cast<size_t>(item) >= m_ItemSprites.size()) return;
    slot->sprite = m_ItemSprites[static_cast<size_t>(item)];
    slot->SetNativeSize();
}

// Writes two entries whose keys differ only in case: \"Set\" holds the content, which CloseInit
// reads back, and \"SET\" marks the slot as touched.
void LockSetItemBase::Save(int slot, const std::string& value) {
    GameDataManager::SaveMissionData(m_OpreationName + "Set" + std::to_string(slot), value);
    GameDataManager::SaveMissionData(m_OpreationName + "SET" + std::to_string(slot), "1");
}

void LockSetItemBase::CloseInit() {
    WindowManager* windows = WindowManager::Instance();
    m_Bag = windows && windows->HasWindow(WindowName::Window_Bag) ? windows->GetWindow<Window_Bag>(WindowName::Window_Bag)
                                                                 : nullptr;
    m_MyKey.assign(m_Triggers.size(), -1);
    for (size_t i = 0; i < m_Triggers.size(); ++i) {
        // From the save file: an index that names no item counts as an empty slot.
        const int item = GameDataManager::GetMissionData(m_OpreationName + "Set" + std::to_string(i), -1);
        if (item < 0 || static_cast<size_t>(item) >= m_ItemNames.size()) continue;
        // Recorded before the image is tested, so a slot without an image still counts towards the
        // solution.
        m_MyKey[i] = item;
        engine::Image* slot = m_Triggers[i].get();
        if (!slot) continue;
        if (m_CanGet) {
            ShowItem(slot, item);
            Extension::Visiable(slot);
        } else {
            Extension::Visiable(slot, false);
        }
    }
    LockBase::CloseInit();
}

void LockSetItemBase::Btn_TriggerClick(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_MyKey.size()) return;
    const size_t i = static_cast<size_t>(index);
    // m_MyKey was sized from m_Triggers, so the range test above covers this index too.
    engine::Image* slot = m_Triggers[i].get();
    if (m_MyKey[i] >= 0) {
        const std::string& name = m_ItemNames[static_cast<size_t>(m_MyKey[i])];
        if (m_Bag) m_Bag->GetItem(GameDataManager::GetItemInfo(name), true, true);
        Save(index, "");
        m_MyKey[i] = -1;
        Extension::Hide(slot);
        return;
    }
    if (!m_Bag || !m_Bag->m_SelectedItem || !m_Bag->m_SelectedItem->m_Info) return;
    // The item's index is its place in m_ItemNames; for a name listed twice, the first place
    // counts.
    auto found = std::find(m_ItemNames.begin(), m_ItemNames.end(), m_Bag->m_SelectedItem->m_Info->m_ItemName);
    if (found == m_ItemNames.end()) return;
    const int item = static_cast<int>(found - m_ItemNames.begin());
    if (m_CanGet) {
        if (slot) ShowItem(slot, item);
        Extension::Show(slot);
    } else {
        // Without m_CanGet an item is accepted only by its own slot: item 2 goes into slot 2 and a
        // tap elsewhere changes nothing.
        if (item != index) return;
        Extension::Show(slot, false);
    }
    Save(index, std::to_string(item));
    m_Bag->UseItem(true);
    m_MyKey[i] = item;
    bool solved = true;
    // Three slots are solved as {0, 1, 2}; an empty slot holds -1 and can never match.
    for (size_t j = 0; j < m_MyKey.size(); ++j) solved = solved && m_MyKey[j] == static_cast<int>(j);
    if (solved) LockOpen();
}
