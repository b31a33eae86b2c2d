/*
 * Takes a disc out of its column's layout while it is dragged and hands it to the lock when it is
 * dropped. The lock decides on the column in ChargeMove, after which the layout places the disc
 * again, in the new column or the old one.
 */
#include "game/puzzles/locks/HanoiTowerPart.h"

#include "game/puzzles/locks/LockHanoiTowerBase.h"

ENGINE_REGISTER_TYPE(HanoiTowerPart, DragBase)

void HanoiTowerPart::Reflect(engine::TypeBuilder<HanoiTowerPart>& t) {
    t.Field("m_ColIndex", &HanoiTowerPart::m_ColIndex).Field("m_Key", &HanoiTowerPart::m_Key)
        .Field("m_Lock", &HanoiTowerPart::m_Lock);
}

void HanoiTowerPart::Init() {
    DragBase::Init();
    m_LayoutElement = GetComponent<engine::LayoutElement>();
    // A disc authored without one still has to leave its column's layout while dragged.
    if (!m_LayoutElement) m_LayoutElement = AddComponent<engine::LayoutElement>();
    m_Trigger = GetComponent<engine::Image>();
}

void HanoiTowerPart::OnBeginDrag(engine::PointerEventData& eventData) {
    if (!m_Init) Init();
    DragBase::OnBeginDrag(eventData);
    if (m_LayoutElement) m_LayoutElement->m_IgnoreLayout = true;
}

void HanoiTowerPart::OnEndDrag(engine::PointerEventData& eventData) {
    DragBase::OnEndDrag(eventData);
    if (LockHanoiTowerBase* lock = m_Lock.get()) lock->ChargeMove(this);
    // Comes after ChargeMove, so the layout takes the disc back under whichever column is its
    // parent by then.
    if (m_LayoutElement) m_LayoutElement->m_IgnoreLayout = false;
}
