/*
 * Switches a scene spot between two states, moving an item between the bag and the scene each
 * time. Value 1 always goes with the Forward images and the "1" action, value 0 with Back and "0".
 * m_FirsetGet decides which of the two means that the item has been taken. A tap that needs an
 * item which is not selected only shows the floating text.
 */
#include "game/puzzles/operations/GetSetItem.h"

#include "game/flow/GameDataManager.h"
#include "game/windows/Window_Bag.h"

ENGINE_REGISTER_TYPE(GetSetItem, OperationBase)

void GetSetItem::Reflect(engine::TypeBuilder<GetSetItem>& t) {
    t.Field("m_HideImages", &GetSetItem::m_HideImages)
        .Field("m_ShowImages", &GetSetItem::m_ShowImages)
        .Field("m_VisiableImages", &GetSetItem::m_VisiableImages)
        .Field("m_InVisiableImages", &GetSetItem::m_InVisiableImages)
        .Field("m_RayCastTrueImages", &GetSetItem::m_RayCastTrueImages)
        .Field("m_RayCastFalseImages", &GetSetItem::m_RayCastFalseImages)
        .Field("m_ItemName", &GetSetItem::m_ItemName)
        .Field("m_FirsetGet", &GetSetItem::m_FirsetGet);
}

void GetSetItem::Apply(ImageLists::Column column) {
    ImageLists::Apply(column, m_HideImages, m_ShowImages, m_VisiableImages, m_InVisiableImages, m_RayCastTrueImages,
                      m_RayCastFalseImages);
}

void GetSetItem::Init() {
    m_Bag = Bag();
    if (m_Value() == 1) Apply(ImageLists::Column::Restore);
}

void GetSetItem::OnPointerClick(engine::PointerEventData&) { Click(); }

void GetSetItem::TakeFromScene(int value, ImageLists::Column column, const char* suffix) {
    if (m_Bag) m_Bag->GetItem(GameDataManager::GetItemInfo(m_ItemName), true, true);
    // The value changes before the chapter action runs, so that action reads the new state.
    m_Value(value);
    Apply(column);
    CallMissionAction(m_OperationName + suffix);
}

void GetSetItem::PutIntoScene(int value, ImageLists::Column column, const char* suffix) {
    // The bag is used without a check because Click comes here only when needSelected is true,
    // which requires a bag.
    m_Bag->UseItem(true);
    m_Value(value);
    Apply(column);
    CallMissionAction(m_OperationName + suffix);
}

void GetSetItem::Click() {
    if (!m_Bag) m_Bag = Bag();
    const int v = m_Value();
    const bool needSelected = m_Bag && m_Bag->IsSelect(m_NeedItemName);
    if (m_FirsetGet) {
        if (v != 1) return TakeFromScene(1, ImageLists::Column::Forward, "1");
        if (needSelected) return PutIntoScene(0, ImageLists::Column::Back, "0");
    } else {
        // With m_FirsetGet false, value 0 means an empty spot: putting the item in gives 1, and
        // the next tap takes it out and gives 0 again.
        if (v == 1) return TakeFromScene(0, ImageLists::Column::Back, "0");
        if (needSelected) return PutIntoScene(1, ImageLists::Column::Forward, "1");
    }
    ShowFloatingText();
}
