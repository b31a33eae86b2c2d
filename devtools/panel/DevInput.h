#pragma once
#include <functional>
#include <optional>
#include <string>

#include "devtools/panel/IDevGUIRenderer.h"

// A one-line text field of the panel; every change is reported at once.
class DevInput : public Kestrel::Develope::IDevGUIRenderer {
public:
    DevInput(std::string name, std::function<void(const std::string&)> onInputComplete)
        : m_NameID(std::move(name)), onInputComplete(std::move(onInputComplete)) {}
    std::string NameID() const override { return m_NameID; }
    void OnGUI(engine::Rect area) override;

private:
    std::string m_NameID;

public:
    std::function<void(const std::string&)> onInputComplete;
    std::optional<std::string> m_Input;
};
