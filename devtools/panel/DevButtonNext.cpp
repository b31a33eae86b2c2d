/*
 * Makes the linked page current; a null link changes nothing.
 */
#include "devtools/panel/DevButtonNext.h"

#include "devtools/panel/DevGUIRenderer.h"

namespace Kestrel::Develope {

void DevButtonNext::Next() { DevGUIRenderer::SetPannel(m_Next); }

}  // namespace Kestrel::Develope
