#pragma once
#include <memory>
#include <string>

#include "devtools/panel/IDevGUIRenderer.h"

namespace Kestrel::Develope {

class DevViewMaker {
public:
    // Files the renderer under a '/' path from the root, making the pages the path names.
    static void AddContent(const std::string& path, std::shared_ptr<IDevGUIRenderer> renderer);
};

}  // namespace Kestrel::Develope
