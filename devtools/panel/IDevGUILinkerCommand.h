#pragma once
#include <memory>

namespace Kestrel::Develope {

class IDevGUIContainer;

// A button that moves between pages.
class IDevGUILinkerCommand {
public:
    virtual ~IDevGUILinkerCommand() = default;
    virtual void Back() = 0;
    virtual void Next() = 0;
    virtual std::shared_ptr<IDevGUIContainer> PrevPannel() const = 0;
    virtual std::shared_ptr<IDevGUIContainer> NextPannel() const = 0;
};

}  // namespace Kestrel::Develope
