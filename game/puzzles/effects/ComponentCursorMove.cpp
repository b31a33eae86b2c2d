/*
 * Creates one endless tween in Awake, then plays and pauses it as the component is enabled and
 * disabled. The far end is worked out once, from the position at Awake.
 */
#include "game/puzzles/effects/ComponentCursorMove.h"

#include "engine/ui/UiTweens.h"

ENGINE_REGISTER_TYPE(ComponentCursorMove, engine::Behaviour)

void ComponentCursorMove::Reflect(engine::TypeBuilder<ComponentCursorMove>& t) {
    t.Field("m_Direction", &ComponentCursorMove::m_Direction);
}

engine::Vector2 ComponentCursorMove::Target(engine::Vector2 from, CursorDirection direction) {
    switch (direction) {
        case CursorDirection::Down: return {from.x, from.y - 15};
        case CursorDirection::Up: return {from.x, from.y + 15};
        case CursorDirection::Left: return {from.x - 15, from.y};
        case CursorDirection::Right: return {from.x + 15, from.y};
    }
    // Reached only by a value outside the four directions; the target is then the start, so
    // nothing moves.
    return from;
}

void ComponentCursorMove::Awake() {
    m_Trans = engine::RectTransform::Of(gameObject());
    if (!m_Trans) return;
    m_Move = engine::TweenAnchorPos(m_Trans.get(), Target(m_Trans->anchoredPosition(), m_Direction), 0.5)
                 .SetLoops(-1, engine::LoopType::Yoyo);
}

void ComponentCursorMove::OnEnable() { m_Move.Play(); }

// Paused and not killed, so that OnEnable can resume the same tween.
void ComponentCursorMove::OnDisable() { m_Move.Pause(); }
