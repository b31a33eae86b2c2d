#pragma once
#include <memory>

#include "devtools/panel/BaseDevButton.h"
#include "devtools/panel/IDevGUILinkerCommand.h"

namespace Kestrel::Develope {

// Shows the previous page, or closes the panel on a page without one.
class DevButtonBack : public BaseDevButton, public IDevGUILinkerCommand {
public:
    DevButtonBack(std::string name, std::weak_ptr<IDevGUIContainer> prev) : BaseDevButton(std::move(name)), m_Prev(std::move(prev)) {}
    void OnClick() override { Back(); }
    void Back() override;
    void Next() override {}
    std::shared_ptr<IDevGUIContainer> PrevPannel() const override { return m_Prev.lock(); }
    std::shared_ptr<IDevGUIContainer> NextPannel() const override { return nullptr; }

private:
    std::weak_ptr<IDevGUIContainer> m_Prev;  // pages own their children; the way back does not own
};

}  // namespace Kestrel::Develope
