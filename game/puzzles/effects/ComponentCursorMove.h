#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/template/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

enum class CursorDirection { Down = 0, Up = 1, Left = 2, Right = 3 };

// A pointing cursor that bobs 15 units in one direction and back, endlessly, while enabled.
class ComponentCursorMove : public engine::Behaviour {
public:
    CursorDirection m_Direction = CursorDirection::Down;
    engine::Ref<engine::RectTransform> m_Trans;  // run time

    // The far end of the bob from a start position.
    static engine::Vector2 Target(engine::Vector2 from, CursorDirection direction);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<ComponentCursorMove>& t);

private:
    engine::Tween m_Move;
};
