/*
 * Before any edit the field shows empty text; only a change is stored and reported.
 */
#include "devtools/panel/DevInput.h"

#include "engine/frontend/Gui.h"

void DevInput::OnGUI(engine::Rect area) {
    std::string shown = m_Input.value_or("");
    std::string now = engine::Gui::TextField(area, shown);
    if (now != shown) {
        m_Input = now;
        if (onInputComplete) onInputComplete(now);
    }
}
