#pragma once
#include <string>

#include "devtools/panel/IDevGUILayoutButton.h"

namespace Kestrel::Develope {

class BaseDevButton : public IDevGUILayoutButton {
public:
    explicit BaseDevButton(std::string name) : m_NameID(std::move(name)) {}
    std::string NameID() const override { return m_NameID; }
    void SetNameID(std::string name) { m_NameID = std::move(name); }
    // A standard button labelled NameID; a press this pass runs OnClick.
    void OnGUI(engine::Rect area) override;

protected:
    std::string m_NameID;
};

}  // namespace Kestrel::Develope
