#pragma once
#include <functional>
#include <string>

#include "devtools/panel/BaseDevButton.h"

namespace Kestrel::Develope {

class DevButtonDelegate : public BaseDevButton {
public:
    DevButtonDelegate(std::string name, std::function<void()> onClick, std::function<std::string()> getName = nullptr)
        : BaseDevButton(std::move(name)), onClick(std::move(onClick)), getName(std::move(getName)) {}

    void OnClick() override {
        if (onClick) onClick();
    }
    // Renames itself after drawing, so a new label shows from the next pass.
    void OnGUI(engine::Rect area) override;

    std::function<void()> onClick;
    std::function<std::string()> getName;
};

}  // namespace Kestrel::Develope
