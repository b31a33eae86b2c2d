#pragma once
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "game/windows/Window_Bag.h"

namespace testing_support {

// The item names the bag's bar shows, top to bottom.
inline std::vector<std::string> ShownItems(const Window_Bag* bag) {
    std::vector<std::string> names;
    if (!bag || !bag->m_VerticalTrans) return names;
    for (engine::GameObject* child : bag->m_VerticalTrans->gameObject()->children()) {
        auto* slot = child->GetComponent<BagItem>();
        if (slot && slot->m_Info && child->activeSelf()) names.push_back(slot->m_Info->m_ItemName);
    }
    return names;
}

}  // namespace testing_support
