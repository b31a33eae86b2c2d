/*
 * Draws first, then keeps the label's part after the last '/', so "a/b" becomes "b".
 */
#include "devtools/panel/DevButtonDelegate.h"

namespace Kestrel::Develope {

void DevButtonDelegate::OnGUI(engine::Rect area) {
    BaseDevButton::OnGUI(area);
    if (getName) {
        std::string full = getName();
        size_t slash = full.rfind('/');
        m_NameID = slash == std::string::npos ? full : full.substr(slash + 1);
    }
}

}  // namespace Kestrel::Develope
