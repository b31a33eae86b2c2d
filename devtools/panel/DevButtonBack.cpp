/*
 * Locks the weak link at each press; with no live page behind it, the panel closes.
 */
#include "devtools/panel/DevButtonBack.h"

#include "devtools/panel/DevGUIRenderer.h"

namespace Kestrel::Develope {

void DevButtonBack::Back() {
    if (auto prev = PrevPannel())
        DevGUIRenderer::SetPannel(prev);
    else
        DevGUIRenderer::ToggleVisible(false);
}

}  // namespace Kestrel::Develope
