#pragma once
#include "engine/core/Math.h"

namespace Kestrel::SDK {

// The older helper class; only its integer colour form is used.
class Tools {
public:
    // Each channel 0..255 divided by 255.
    static engine::Color GetColor(int r, int g, int b, int a) {
        return engine::Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
    }
    // Floats would otherwise be cut to whole numbers by the integer form.
    static engine::Color GetColor(float r, float g, float b, float a) = delete;
};

}  // namespace Kestrel::SDK
