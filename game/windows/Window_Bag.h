#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/ui/WindowBase.h"
#include "game/windows/BagItem.h"
#include "game/windows/ItemInfo.h"

// The bag window.
// Stand-in: it keeps the held items and the selection in memory, without slots, pictures or
// close-ups.
class Window_Bag : public WindowBase {
public:
    // Empties the slots.
    void Clear();
    // Empties and refills the slots from the saved bag list.
    void ResetBagInfo();

    // Adds an item; with SaveData its name is appended to the saved bag list.
    BagItem* GetItem(std::shared_ptr<ItemInfo> Info, bool Floating, bool SaveData);
    // Deselects the selected item and, with Destroy, removes it from the bag (saved).
    void UseItem(bool Destroy);
    // Removes the first slot holding the item (saved); an item not held is ignored.
    void DeleteItem(const std::string& name);
    bool IsSelect(const std::string& name) const;
    bool HasItem(const std::string& name) const;
    void SelectItem(BagItem* item);
    void CloseBagPop(const std::string& ItemName);

    BagItem* m_SelectedItem = nullptr;
    std::vector<std::unique_ptr<BagItem>> m_ItemList;
    std::vector<std::string> m_ShownItems;

    static void Reflect(engine::TypeBuilder<Window_Bag>&) {}
};
