/*
 * Walks a '/' path down from the root page, creating the missing pages, and adds the renderer to
 * the page it reaches. A new page is linked both ways: a next button in the parent owns it, and
 * its back button points to the parent weakly.
 */
#include "devtools/panel/DevViewMaker.h"

#include <fmt/format.h>

#include "devtools/panel/DevButtonBack.h"
#include "devtools/panel/DevButtonNext.h"
#include "devtools/panel/DevGUIRenderer.h"
#include "devtools/panel/DevPannel.h"
#include "engine/core/TypeName.h"
#include "foundation/core/Log.h"

namespace Kestrel::Develope {

void DevViewMaker::AddContent(const std::string& path, std::shared_ptr<IDevGUIRenderer> renderer) {
    std::shared_ptr<IDevGUIContainer> current = DevGUIRenderer::root();
    // Before DevGUIRenderer::Init there is no tree, and the entry is dropped.
    if (!current) return;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // One past the end stops the loop after the last segment. For "A/B" start goes 0, 2, 4.
        start = slash == std::string::npos ? path.size() + 1 : slash + 1;
        // Empty segments are skipped, so "A//B" equals "A/B" and an empty path means the root.
        if (segment.empty()) continue;
        std::shared_ptr<IDevGUIRenderer> child = current->FindChild(segment);
        if (!child) {
            auto page = std::make_shared<DevPannel>(segment);
            page->AddContent(std::make_shared<DevButtonBack>("返回", current));
            // The button carries the segment as its name, which lets the next entry with this path
            // find it and reuse the page.
            current->AddContent(std::make_shared<DevButtonNext>(segment, page));
            current = page;
        } else if (auto container = std::dynamic_pointer_cast<IDevGUIContainer>(child)) {
            current = container;
        } else if (auto linker = std::dynamic_pointer_cast<IDevGUILinkerCommand>(child)) {
            // An entry that leads nowhere is logged, and the walk goes on from the same page.
            if (auto next = linker->NextPannel())
                current = next;
            else
                Log::e(fmt::format("<color=red>{0}</color> 没有下级界面", child->NameID()));
        } else {
            Log::e(fmt::format("<color=red>{0}</color> type=={1} , 不是 IDevGUIContainer 类型", child->NameID(),
                               engine::ShortTypeName(typeid(*child))));
        }
    }
    current->AddContent(std::move(renderer));
}

}  // namespace Kestrel::Develope
