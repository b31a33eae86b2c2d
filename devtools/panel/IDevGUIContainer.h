/*
 * A panel entry that holds other entries and is itself one, so containers can nest; children are
 * shared and looked up by name.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "devtools/panel/IDevGUIRenderer.h"

namespace Kestrel::Develope {

class IDevGUIContainer : public IDevGUIRenderer {
public:
    virtual const std::vector<std::shared_ptr<IDevGUIRenderer>>& GetContents() const = 0;
    virtual void AddContent(std::shared_ptr<IDevGUIRenderer> renderer) = 0;
    virtual std::shared_ptr<IDevGUIRenderer> FindChild(const std::string& name) const = 0;
};

}  // namespace Kestrel::Develope
