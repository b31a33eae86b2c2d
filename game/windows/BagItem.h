#pragma once
#include <memory>

#include "game/windows/ItemInfo.h"

// One slot of the bag bar.
// Stand-in: it only holds its item; no picture or tap area yet.
class BagItem {
public:
    std::shared_ptr<ItemInfo> m_Info;  // none when the slot is empty
};
