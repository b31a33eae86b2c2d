#pragma once
#include <memory>
#include <string>
#include <vector>

#include "devtools/panel/IDevGUIContainer.h"

namespace Kestrel::Develope {

// A page of the panel: its entries fill a column top to bottom, then the next column.
class DevPannel : public IDevGUIContainer {
public:
    // The orientation is read here and kept for the page's life.
    explicit DevPannel(std::string name);

    std::string NameID() const override { return m_NameID; }
    const std::vector<std::shared_ptr<IDevGUIRenderer>>& GetContents() const override { return m_Contents; }
    // An object that is already a child is not added again.
    void AddContent(std::shared_ptr<IDevGUIRenderer> renderer) override;
    std::shared_ptr<IDevGUIRenderer> FindChild(const std::string& name) const override;
    void OnGUI(engine::Rect area) override;

    // Where child i is drawn, in content units.
    engine::Rect ChildRect(size_t i) const;
    // Columns include the spacing, so the last one is not clipped.
    float ContentWidth() const;

    float btnWidth = 200;
    float btnHeight = 50;
    float btnSpacing = 10;
    int perColumnShowCount = 15;
    float ScrollViewY = 100;
    float ScrollViewW = 640;
    float ScrollViewH = 1138;
    engine::Vector2 scrollPos{0, 0};

private:
    std::string m_NameID;
    std::vector<std::shared_ptr<IDevGUIRenderer>> m_Contents;
};

}  // namespace Kestrel::Develope
