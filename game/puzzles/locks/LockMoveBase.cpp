/*
 * Runs a lock whose pieces each stand for a counter, shown as an offset of m_Distance per value.
 * CloseInit zeroes the counters and notes where the pieces stand, and a tap works from those
 * origins. OpenInit puts the pieces at the key's values.
 */
#include "game/puzzles/locks/LockMoveBase.h"

#include "engine/ui/UiTweens.h"

ENGINE_REGISTER_TYPE(LockMoveBase, LockBase)

void LockMoveBase::Reflect(engine::TypeBuilder<LockMoveBase>& t) {
    t.Field("m_Key", &LockMoveBase::m_Key)
        .Field("m_MaxKey", &LockMoveBase::m_MaxKey)
        .Field("m_MoveTrans", &LockMoveBase::m_MoveTrans)
        .Field("m_Distance", &LockMoveBase::m_Distance);
}

// The shift is added to the present position, so the pieces must still stand at value 0: with key
// 2 and a distance of 30, a piece at 100 goes to 160.
void LockMoveBase::OpenInit() {
    for (size_t i = 0; i < m_Key.size() && i < m_MoveTrans.size(); ++i)
        if (engine::RectTransform* piece = m_MoveTrans[i].get())
            piece->SetAnchoredPosition(piece->anchoredPosition() + m_Distance * static_cast<float>(m_Key[i]));
    LockBase::OpenInit();
}

void LockMoveBase::CloseInit() {
    m_MyKey.assign(m_Key.size(), 0);
    m_RegionPos.clear();
    // A missing piece still gets an entry, which keeps the origins' indexes in line with
    // m_MoveTrans.
    for (const auto& piece : m_MoveTrans) m_RegionPos.push_back(piece ? piece->anchoredPosition() : engine::Vector2{});
    LockBase::CloseInit();
}

void LockMoveBase::Btn_TriggerClick(int index) {
    const size_t i = static_cast<size_t>(index);
    if (index < 0 || i >= m_MyKey.size() || m_MaxKey < 1) return;
    m_MyKey[i] = (m_MyKey[i] + 1) % m_MaxKey;
    // The target is counted from the origin, so tapping during a move adds no error.
    if (i < m_MoveTrans.size() && m_MoveTrans[i])
        engine::TweenAnchorPos(m_MoveTrans[i].get(), m_RegionPos[i] + m_Distance * static_cast<float>(m_MyKey[i]), 0.1);
    if (m_MyKey == m_Key) LockOpen();
}
