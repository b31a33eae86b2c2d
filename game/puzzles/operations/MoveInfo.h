#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

// One piece a MoveItem moves: to its target, starting at a time from the sequence's start.
struct MoveInfo {
    engine::Ref<engine::RectTransform> m_Trans;
    engine::Vector2 m_TargetPos;
    float m_Delay = 0;
    float m_Time = 1;

    static void Reflect(engine::TypeBuilder<MoveInfo>& t);
};
