#pragma once
#include <memory>
#include <string>

#include "engine/assets/Asset.h"

// What selecting a bag item does.
enum class ItemType { Normal = 0, BagPop = 1, Tip = 2, Combi = 3, Split = 4 };

// One bag item, built from its row of the item table.
class ItemInfo {
public:
    std::string m_ItemName;  // also the id of the item's description text
    ItemType m_ItemType = ItemType::Normal;
    std::shared_ptr<engine::Sprite> m_Sprite;
    std::shared_ptr<engine::Sprite> m_BigSprite;  // none when the item has no big picture
};
