#pragma once
#include "engine/frontend/Gui.h"

namespace Kestrel::Develope {

// The panel's styles, built on first draw from the default skin.
struct DevDrawStyle {
    static void EnsureBuilt();
    static bool built;
    static engine::GuiStyle buttonStyle;
    static engine::GuiStyle labelStyle;
    static engine::GuiStyle labelBackgroundStyle;
};

}  // namespace Kestrel::Develope
