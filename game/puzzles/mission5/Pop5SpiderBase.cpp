/*
 * Plays a spider's walk on a tap, with the path itself supplied by the derived Build. The helpers
 * append to the sequence, so steps run in the order Build calls them. A step whose target is not
 * set is left out.
 */
#include "game/puzzles/mission5/Pop5SpiderBase.h"

#include "engine/ui/UiTweens.h"

void Pop5SpiderBase::Btn_SpiderClick() {
    if (!m_Sequence.IsActive()) {
        m_Sequence = engine::Sequence::Create();
        Build(m_Sequence);
        // Kept after it ends, so a later tap replays it.
        m_Sequence.SetAutoKill(false);
        return;
    }
    // A tap during the walk is ignored; one after it has ended starts the same sequence again.
    if (!m_Sequence.IsPlaying()) m_Sequence.Restart();
}

void Pop5SpiderBase::MoveX(engine::Sequence& seq, float x, double seconds) {
    if (m_SpiderTrans) seq.Append(engine::TweenAnchorPosX(m_SpiderTrans.get(), x, seconds).SetEase(engine::Ease::Linear));
}

void Pop5SpiderBase::MoveY(engine::Sequence& seq, float y, double seconds) {
    if (m_SpiderTrans) seq.Append(engine::TweenAnchorPosY(m_SpiderTrans.get(), y, seconds).SetEase(engine::Ease::Linear));
}

void Pop5SpiderBase::Move(engine::Sequence& seq, engine::Vector2 to, double seconds) {
    if (m_SpiderTrans) seq.Append(engine::TweenAnchorPos(m_SpiderTrans.get(), to, seconds).SetEase(engine::Ease::Linear));
}

// Zero duration makes the turn instant, yet it still takes its place between the moves around it.
void Pop5SpiderBase::Turn(engine::Sequence& seq, float angle) {
    if (m_SpiderTrans) seq.Append(engine::TweenRotateZ(m_SpiderTrans.get(), angle, 0));
}

// FastBeyond360 makes the rotor travel the whole circle; a shortest-way turn to -360 would end
// where it began and show nothing.
void Pop5SpiderBase::Spin(engine::Sequence& seq, engine::RectTransform* rotor, double seconds) {
    if (rotor)
        seq.Append(engine::TweenRotateZ(rotor, -360, seconds, engine::RotateMode::FastBeyond360).SetEase(engine::Ease::Linear));
}
