/*
 * Moves a knob over a grid one cell per drag and reports the cells reached to its LockRockerBase.
 * Init takes the present place and indexes as the start; OnBeginDrag notes the cell's position,
 * OnDrag holds the knob to one axis, and OnEndDrag moves it on or back. Drags are off from the
 * start of one until its closing move ends. The start cell itself is not reported.
 */
#include "game/puzzles/locks/RockerPart.h"

#include <cmath>

#include "engine/ui/UiTweens.h"
#include "game/puzzles/locks/LockRockerBase.h"

ENGINE_REGISTER_TYPE(RockerPart, DragBase)

void RockerPart::Reflect(engine::TypeBuilder<RockerPart>& t) {
    t.Field("m_Lock", &RockerPart::m_Lock).Field("m_RowCount", &RockerPart::m_RowCount)
        .Field("m_ColCount", &RockerPart::m_ColCount).Field("m_OffsetDis", &RockerPart::m_OffsetDis)
        .Field("m_NowRowIndex", &RockerPart::m_NowRowIndex).Field("m_NowColIndex", &RockerPart::m_NowColIndex);
}

void RockerPart::SetTakesDrags(bool takes) {
    if (m_Trigger) m_Trigger->raycastTarget = takes;
}

void RockerPart::Init() {
    DragBase::Init();
    // With cells 100 apart, a drag must cover 15 to count, and the knob moves at 200 per second.
    m_MinMoveDis = 0.15f * static_cast<float>(m_OffsetDis);
    m_MoveSpeed = 2.f * static_cast<float>(m_OffsetDis);
    if (m_trans) m_DefaultPos = m_RegionPos = m_trans->anchoredPosition();
    m_DefaultRowIndex = m_NowRowIndex;
    m_DefaultColIndex = m_NowColIndex;
    m_Trigger = GetComponent<engine::Image>();
    CalculateMinMax();
}

// Limits the range to the neighbouring cells that exist. Rows count downwards while y grows
// upwards, so a further row lowers m_Min.y. In the top left cell of a larger grid only right and
// down are open.
void RockerPart::CalculateMinMax() {
    const float d = static_cast<float>(m_OffsetDis);
    m_Min = m_Max = m_RegionPos;
    if (m_NowColIndex < m_ColCount - 1) m_Max.x = m_RegionPos.x + d;
    if (m_NowColIndex > 0) m_Min.x = m_RegionPos.x - d;
    if (m_NowRowIndex < m_RowCount - 1) m_Min.y = m_RegionPos.y - d;
    if (m_NowRowIndex > 0) m_Max.y = m_RegionPos.y + d;
}

void RockerPart::ResetRocker() {
    SetTakesDrags(true);
    m_NowRowIndex = m_DefaultRowIndex;
    m_NowColIndex = m_DefaultColIndex;
    if (m_trans) {
        // The running move is stopped first so that it can't pull the knob off its start.
        engine::Tweens::Kill(m_trans.get());
        m_trans->SetAnchoredPosition(m_DefaultPos);
    }
    m_RegionPos = m_DefaultPos;
    CalculateMinMax();
}

void RockerPart::OnBeginDrag(engine::PointerEventData& eventData) {
    if (!m_Init) Init();
    DragBase::OnBeginDrag(eventData);
    if (m_trans) m_RegionPos = m_trans->anchoredPosition();
    // The drag under way keeps its events: the event system holds the object it began on.
    SetTakesDrags(false);
}

void RockerPart::OnDrag(engine::PointerEventData& eventData) {
    DragBase::OnDrag(eventData);
    engine::RectTransform* rt = m_trans.get();
    if (!rt) return;
    engine::Vector2 at = rt->anchoredPosition();
    const float dx = at.x - m_RegionPos.x, dy = at.y - m_RegionPos.y;
    if (std::fabs(dx) <= m_MinMoveDis && std::fabs(dy) <= m_MinMoveDis) return;
    // The larger offset wins: at 40 across and 10 up, y goes back to the cell's line. Within the
    // minimum distance the knob stays free.
    if (std::fabs(dx) > std::fabs(dy))
        at.y = m_RegionPos.y;
    else
        at.x = m_RegionPos.x;
    rt->SetAnchoredPosition(at);
}

void RockerPart::OnEndDrag(engine::PointerEventData& eventData) {
    DragBase::OnEndDrag(eventData);
    engine::RectTransform* rt = m_trans.get();
    if (!rt) return;
    const engine::Vector2 at = rt->anchoredPosition();
    const float dx = at.x - m_RegionPos.x, dy = at.y - m_RegionPos.y;
    const bool horizontal = std::fabs(dx) > std::fabs(dy);
    const float m = horizontal ? std::fabs(dx) : std::fabs(dy);
    engine::Ref<RockerPart> self(this);
    auto takeDrags = [self] {
        if (self) self->SetTakesDrags(true);
    };
    int row = m_NowRowIndex, col = m_NowColIndex;
    engine::Vector2 to = m_RegionPos;
    const float d = static_cast<float>(m_OffsetDis);
    if (horizontal) {
        col += dx > 0 ? 1 : -1;
        to.x += dx > 0 ? d : -d;
    } else {
        row += dy > 0 ? -1 : 1;
        to.y += dy > 0 ? d : -d;
    }
    const bool onGrid = row >= 0 && row < m_RowCount && col >= 0 && col < m_ColCount;
    // A short drag or one off the grid slides back without changing the cell. Testing the speed
    // here also keeps the division further down from meeting zero.
    if (m < m_MinMoveDis || !onGrid || m_MoveSpeed <= 0) {
        engine::TweenAnchorPos(rt, m_RegionPos, m_MoveSpeed > 0 ? m / m_MoveSpeed : 0).OnComplete(takeDrags);
        return;
    }
    m_NowRowIndex = row;
    m_NowColIndex = col;
    m_RegionPos = to;
    // Only the rest of the way is timed: released at 40 of 100 with speed 200, the move takes 0.3
    // seconds.
    engine::Tween move = engine::TweenAnchorPos(rt, to, (d - m) / m_MoveSpeed).OnComplete(takeDrags);
    CalculateMinMax();
    // Called last because the lock may replace the completion set above. In a grid of 3 columns,
    // row 1 and column 2 make cell 5.
    if (LockRockerBase* lock = m_Lock.get()) lock->AddMyKey(col + m_ColCount * row, move);
}
