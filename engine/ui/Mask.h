#pragma once
#include "engine/core/Component.h"

namespace engine {

// While enabled, clips the drawing and the touches of its object's descendants to the object's box.
class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
};

}  // namespace engine
