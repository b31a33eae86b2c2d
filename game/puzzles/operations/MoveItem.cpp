/*
 * Moves scene pieces to their targets, either once or back and forth. A rewindable item builds one
 * sequence in Init and plays it both ways; a one-way item builds its sequence at the tap.
 */
#include "game/puzzles/operations/MoveItem.h"

#include "engine/ui/UiTweens.h"

ENGINE_REGISTER_RECORD(MoveInfo)
ENGINE_REGISTER_TYPE(MoveItem, OperationBase)

void MoveInfo::Reflect(engine::TypeBuilder<MoveInfo>& t) {
    t.Field("m_Trans", &MoveInfo::m_Trans)
        .Field("m_TargetPos", &MoveInfo::m_TargetPos)
        .Field("m_Delay", &MoveInfo::m_Delay)
        .Field("m_Time", &MoveInfo::m_Time);
}

void MoveItem::Reflect(engine::TypeBuilder<MoveItem>& t) {
    t.Field("m_MoveInfos", &MoveItem::m_MoveInfos).Field("m_CanRewind", &MoveItem::m_CanRewind);
}

engine::Sequence MoveItem::BuildSequence() const {
    auto sequence = engine::Sequence::Create();
    // Delays count from the start of the sequence, so pieces can overlap: delays 0 and 0.5 with
    // times of 1 finish at 1 and 1.5.
    for (const MoveInfo& info : m_MoveInfos)
        if (info.m_Trans) sequence.Insert(info.m_Delay, engine::TweenAnchorPos(info.m_Trans.get(), info.m_TargetPos, info.m_Time));
    sequence.SetTarget(const_cast<MoveItem*>(this));
    return sequence;
}

void MoveItem::Init() {
    const bool done = m_Value() == 1;
    if (m_CanRewind) {
        m_Tweener = BuildSequence();
        m_Tweener.SetAutoKill(false).Pause();
        // Jumping to the end puts the pieces at their targets and lets the next tap play backwards
        // from there.
        if (done) m_Tweener.Complete();
        return;
    }
    if (!done) return;
    for (const MoveInfo& info : m_MoveInfos)
        if (info.m_Trans) info.m_Trans->SetAnchoredPosition(info.m_TargetPos);
}

void MoveItem::OnPointerClick(engine::PointerEventData&) { Click(); }

void MoveItem::Click() {
    const int v = m_Value();
    // Done for good: the needed item must not be used up for nothing.
    if (v == 1 && !m_CanRewind) return;
    if (!ChargeItem()) return;
    if (v != 1) {
        if (m_CanRewind)
            m_Tweener.PlayForward();
        else
            BuildSequence();
        // The value flips as the motion starts, so a tap halfway through a rewindable move turns
        // it round.
        m_Value(1);
    } else {
        m_Tweener.PlayBackwards();
        m_Value(0);
    }
}
