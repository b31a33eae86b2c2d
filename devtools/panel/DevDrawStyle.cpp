/*
 * Fills the shared styles once; later calls return at the flag. DevGUIRenderer's run reset clears
 * the flag, so the next draw builds them again.
 */
#include "devtools/panel/DevDrawStyle.h"

#include "devtools/panel/DevUtility.h"

namespace Kestrel::Develope {

bool DevDrawStyle::built = false;
engine::GuiStyle DevDrawStyle::buttonStyle;
engine::GuiStyle DevDrawStyle::labelStyle;
engine::GuiStyle DevDrawStyle::labelBackgroundStyle;

void DevDrawStyle::EnsureBuilt() {
    if (built) return;
    built = true;
    buttonStyle = engine::GuiStyle::Button();
    buttonStyle.fontSize = 15;
    labelStyle = engine::GuiStyle::Label();
    labelStyle.fontSize = 15;
    labelStyle.alignment = engine::TextAnchor::MiddleCenter;
    labelStyle.textColor = engine::Color::white();
    labelBackgroundStyle = engine::GuiStyle::Box();
    // The 2 by 2 request yields four equal pixels, so front() exists and is the tint.
    labelBackgroundStyle.background = DevUtility::CreateTexture(2, 2, engine::Color{0, 0, 0.4f, 0.5f}).front();
}

}  // namespace Kestrel::Develope
