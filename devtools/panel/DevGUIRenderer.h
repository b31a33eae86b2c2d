#pragma once
#include <memory>

#include "devtools/panel/IDevGUIContainer.h"
#include "engine/core/Math.h"

namespace Kestrel::Develope {

class DevPannel;

// The panel's tree and drawing state, for the run.
class DevGUIRenderer {
public:
    // Builds the tree: the root page with its close button, then every listed page's entries.
    static void Init();
    // Draws the current page over the whole screen while open.
    static void OnGUI();
    static void SetPannel(std::shared_ptr<IDevGUIContainer> pannel);
    static void ToggleVisible(bool visible);
    static void RefreshPointerBlock();
    static void SetMatrix();
    static void BackMatrix();

    static std::shared_ptr<DevPannel> root();
    static std::shared_ptr<IDevGUIContainer> m_CurrentContainer();
    static bool IsOpen();
    // Reference size for the GUI matrix: portrait unless the screen is wider than high.
    static engine::Vector2 ReferenceSize();
};

}  // namespace Kestrel::Develope
