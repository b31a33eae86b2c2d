/*
 * Adds each frame's time to m_timer and exposes m_ChacaterName as a reflected field.
 */
#include "game/puzzles/effects/ChacaterBase.h"

#include "engine/core/Time.h"

ENGINE_REGISTER_TYPE(ChacaterBase, engine::Behaviour)

void ChacaterBase::Reflect(engine::TypeBuilder<ChacaterBase>& t) {
    t.Field("m_ChacaterName", &ChacaterBase::m_ChacaterName);
}

void ChacaterBase::Update() { m_timer += engine::Time::deltaTime(); }
