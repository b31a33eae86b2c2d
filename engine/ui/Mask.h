#pragma once
#include "engine/core/ChangeMarks.h"
#include "engine/core/Component.h"
#include "engine/core/LayoutField.h"

namespace engine {

// While enabled, clips the drawing and the touches of its object's descendants to the object's box.
class Mask : public Behaviour {
public:
    Mask() { m_uiKind = ui_kind::kMask; m_frameCalls = false; }
    LayoutField<bool> showMaskGraphic = true;
};

}  // namespace engine
