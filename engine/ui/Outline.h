#pragma once
#include "engine/core/ChangeMarks.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// While enabled, its object's graphic is drawn again behind itself, offset, in another colour.
class Outline : public Behaviour {
public:
    Outline() { m_uiKind = ui_kind::kOutline; m_frameCalls = false; }
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
};

}  // namespace engine
