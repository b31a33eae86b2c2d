/*
 * Builds one looping movement for each of the first four insects and ties it to the pop-up's
 * visibility. Init creates the sequences paused, Open runs them and Close pauses them, so Init has
 * to come before Open for anything to move.
 */
#include "game/puzzles/mission1/Pop1InserctWall.h"

#include "engine/ui/UiTweens.h"

ENGINE_REGISTER_TYPE(Pop1InserctWall, PopBase)

void Pop1InserctWall::Reflect(engine::TypeBuilder<Pop1InserctWall>& t) {
    t.Field("m_InserctTrans", &Pop1InserctWall::m_InserctTrans);
}

namespace {
using engine::Ease;
using engine::RectTransform;
using engine::Sequence;
using engine::Tween;

// A turn by the angle about the insect's own z axis.
Tween Turn(RectTransform* rt, float angle) {
    // The angle is relative, so successive turns add up: three turns of -90 leave the insect at
    // -270 from its starting angle.
    return engine::TweenRotateZ(rt, angle, 0.1, engine::RotateMode::FastBeyond360).SetRelative();
}

Tween Move(RectTransform* rt, engine::Vector2 to) { return engine::TweenAnchorPos(rt, to, 1).SetEase(Ease::Linear); }

// The first argument of Insert is the start time in seconds. A turn and a move with the same time
// run together, so the insect turns during the first 0.1 of its one-second leg.
void Build(Sequence& s, size_t index, RectTransform* rt) {
    switch (index) {
        case 0:
            // This one turns the parent, a full circle in four seconds, and the insect is carried
            // round with it.
            if (auto* parent = rt->parent())
                s.Insert(0, engine::TweenRotateZ(parent, -360, 4, engine::RotateMode::FastBeyond360)
                                .SetEase(Ease::Linear));
            break;
        case 1:
            s.Insert(0, engine::TweenAnchorPosX(rt, 50, 1));
            s.Insert(1, Turn(rt, -90)).Insert(1, engine::TweenAnchorPosY(rt, 150, 1));
            s.Insert(2, Turn(rt, -90)).Insert(2, engine::TweenAnchorPosX(rt, 250, 1));
            s.Insert(3, Turn(rt, -90)).Insert(3, engine::TweenAnchorPosY(rt, 50, 1));
            break;
        case 2:
            // Three legs along a triangle with corners (-150, -50) and (-50, -150); the first leg
            // changes x alone and keeps the starting y.
            s.Insert(0, engine::TweenAnchorPosX(rt, -250, 1).SetEase(Ease::Linear));
            s.Insert(1, Turn(rt, -120)).Insert(1, Move(rt, {-150, -50}));
            s.Insert(2, Turn(rt, -120)).Insert(2, Move(rt, {-50, -150}));
            break;
        case 3:
            s.Insert(0, Move(rt, {150, -150}));
            s.Insert(1, Turn(rt, -90)).Insert(1, Move(rt, {50, -100}));
            s.Insert(2, Turn(rt, -90)).Insert(2, Move(rt, {150, -50}));
            s.Insert(3, Turn(rt, -90)).Insert(3, Move(rt, {250, -100}));
            break;
        default:
            break;
    }
}
}  // namespace

void Pop1InserctWall::Init(const std::vector<std::string>& paramters) {
    PopBase::Init(paramters);
    // The sequences do not kill themselves, so a repeated Init must end the old ones before
    // dropping their handles.
    for (auto& sequence : m_InserctTweeners) sequence.Kill();
    m_InserctTweeners.clear();
    for (size_t i = 0; i < m_InserctTrans.size() && i < 4; ++i) {
        Sequence sequence = Sequence::Create();
        // A missing insect still gets an empty sequence.
        if (RectTransform* rt = m_InserctTrans[i].get()) Build(sequence, i, rt);
        sequence.SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false).Pause();
        m_InserctTweeners.push_back(sequence);
    }
}

void Pop1InserctWall::Open() {
    PopBase::Open();
    for (auto& sequence : m_InserctTweeners) sequence.PlayForward();
}

void Pop1InserctWall::Close() {
    PopBase::Close();
    for (auto& sequence : m_InserctTweeners) sequence.Pause();
}
