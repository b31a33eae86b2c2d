/*
 * A button that leads down to a child page.
 */
#pragma once
#include <memory>

#include "devtools/panel/BaseDevButton.h"
#include "devtools/panel/IDevGUILinkerCommand.h"

namespace Kestrel::Develope {

class DevButtonNext : public BaseDevButton, public IDevGUILinkerCommand {
public:
    DevButtonNext(std::string name, std::shared_ptr<IDevGUIContainer> next) : BaseDevButton(std::move(name)), m_Next(std::move(next)) {}
    void OnClick() override { Next(); }
    void Back() override {}
    void Next() override;
    std::shared_ptr<IDevGUIContainer> PrevPannel() const override { return nullptr; }
    std::shared_ptr<IDevGUIContainer> NextPannel() const override { return m_Next; }

private:
    // Owning link: it keeps the child page alive for as long as the button exists. The child's
    // back button holds a weak link, so no ownership cycle forms.
    std::shared_ptr<IDevGUIContainer> m_Next;
};

}  // namespace Kestrel::Develope
