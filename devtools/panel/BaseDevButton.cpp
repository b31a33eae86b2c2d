/*
 * Immediate-mode button: drawing and click handling happen in the same call.
 */
#include "devtools/panel/BaseDevButton.h"

#include "engine/frontend/Gui.h"

namespace Kestrel::Develope {

void BaseDevButton::OnGUI(engine::Rect area) {
    if (engine::Gui::Button(area, m_NameID)) OnClick();
}

}  // namespace Kestrel::Develope
