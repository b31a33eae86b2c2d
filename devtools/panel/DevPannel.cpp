/*
 * Lays entries out in columns inside a scroll view and draws each one in its own rectangle. Sizes
 * are in the reference units that DevGUIRenderer's matrix scales to the screen, and the area
 * passed to OnGUI is ignored.
 */
#include "devtools/panel/DevPannel.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/frontend/Gui.h"

namespace Kestrel::Develope {

DevPannel::DevPannel(std::string name) : m_NameID(std::move(name)) {
    // Landscape is shorter, so a column holds 9 entries instead of 15.
    if (engine::Screen::width() > engine::Screen::height()) {
        ScrollViewH = 640;
        ScrollViewY = 30;
        ScrollViewW = 1136;
        perColumnShowCount = 9;
    }
}

void DevPannel::AddContent(std::shared_ptr<IDevGUIRenderer> renderer) {
    if (!renderer || std::find(m_Contents.begin(), m_Contents.end(), renderer) != m_Contents.end()) return;
    m_Contents.push_back(std::move(renderer));
}

std::shared_ptr<IDevGUIRenderer> DevPannel::FindChild(const std::string& name) const {
    // With duplicate names the first one added wins.
    for (const auto& child : m_Contents)
        if (child->NameID() == name) return child;
    return nullptr;
}

engine::Rect DevPannel::ChildRect(size_t i) const {
    size_t per = static_cast<size_t>(std::max(1, perColumnShowCount));
    // With 15 per column, entry 16 is in column 1, row 1: x 210, y 60.
    return {static_cast<float>(i / per) * (btnSpacing + btnWidth), static_cast<float>(i % per) * (btnSpacing + btnHeight),
            btnWidth, btnHeight};
}

float DevPannel::ContentWidth() const {
    // At least 1, which keeps the division valid.
    size_t per = static_cast<size_t>(std::max(1, perColumnShowCount));
    // 14 entries give one column, 210 wide; exactly 15 give two, the second still empty.
    return (btnWidth + btnSpacing) * static_cast<float>(m_Contents.size() / per + 1);
}

void DevPannel::OnGUI(engine::Rect) {
    // Content is as high as the view, so the page scrolls sideways only.
    scrollPos = engine::Gui::BeginScrollView({0, ScrollViewY, ScrollViewW, ScrollViewH}, scrollPos,
                                             {0, 0, ContentWidth(), ScrollViewH});
    // A click may change the page; draw the entries as they were when the pass began.
    auto contents = m_Contents;
    for (size_t i = 0; i < contents.size(); ++i) contents[i]->OnGUI(ChildRect(i));
    engine::Gui::EndScrollView();
}

}  // namespace Kestrel::Develope
