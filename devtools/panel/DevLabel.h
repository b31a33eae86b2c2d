/*
 * A text entry whose wording can change while its name stays fixed.
 */
#pragma once
#include <functional>
#include <string>

#include "devtools/panel/IDevGUIRenderer.h"

namespace Kestrel::Develope {

class DevLabel : public IDevGUIRenderer {
public:
    DevLabel(std::string name, std::function<std::string()> getName) : m_NameID(std::move(name)), getName(std::move(getName)) {}
    std::string NameID() const override { return m_NameID; }
    // The label function is read again on every draw.
    std::string Text() const { return getName ? getName() : m_NameID; }
    void OnGUI(engine::Rect area) override;

private:
    // The name FindChild matches, whatever text is drawn.
    std::string m_NameID;
    // May be empty; the label then shows its name.
    std::function<std::string()> getName;
};

}  // namespace Kestrel::Develope
