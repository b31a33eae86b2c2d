/*
 * Paints the tinted box first and the text over it, after making sure the styles exist.
 */
#include "devtools/panel/DevLabel.h"

#include "devtools/panel/DevDrawStyle.h"
#include "engine/frontend/Gui.h"

namespace Kestrel::Develope {

void DevLabel::OnGUI(engine::Rect area) {
    DevDrawStyle::EnsureBuilt();
    engine::Gui::Box(area, {}, DevDrawStyle::labelBackgroundStyle);
    engine::Gui::Label(area, Text(), DevDrawStyle::labelStyle);
}

}  // namespace Kestrel::Develope
