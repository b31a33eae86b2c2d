#pragma once
#include <string>

#include "engine/core/Math.h"

namespace Kestrel::Develope {

// An entry of the developer panel that draws itself in a screen area (reference units).
class IDevGUIRenderer {
public:
    virtual ~IDevGUIRenderer() = default;
    virtual std::string NameID() const = 0;
    virtual void OnGUI(engine::Rect area) = 0;
};

}  // namespace Kestrel::Develope
