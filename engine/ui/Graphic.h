#pragma once
#include <memory>

#include "engine/core/ChangeMarks.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;

// Something the canvas draws in its object's box; it may take touches.
class Graphic : public Behaviour {
public:
    Graphic() { m_uiKind = ui_kind::kGraphic; m_frameCalls = false; }

    Color color = Color::white();
    bool raycastTarget = true;
    // Multiplier driven by button transitions; what is drawn is color * tint.
    Color tint = Color::white();
    // Drawn with this material's effect when set (shared with whoever else holds it).
    std::shared_ptr<Material> material;

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) the object.
    Canvas* canvas() const;
    Color drawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
    // A finer hit test inside the box, in the graphic's local space.
    virtual bool IsRaycastLocationValid(Vector2 /*local*/) const { return true; }
};

}  // namespace engine
