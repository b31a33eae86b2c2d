#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/template/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/WindowBase.h"
#include "game/windows/BagItem.h"
#include "game/windows/CSInfo.h"
#include "game/windows/ItemInfo.h"

// The bag bar of a chapter: a scrolling column of slots holding the chapter's items in the order
// they came, one selection, a big view of an item's picture for clues, combining and splitting,
// and the close-ups of the items that have one. Every change is saved at once.
class Window_Bag : public WindowBase {
public:
    static constexpr int ItemCount = 6;  // visible slots

    // Set in the layout.
    std::vector<CSInfo> m_CombiInfos;
    std::vector<CSInfo> m_SplitInfos;
    engine::Ref<engine::Image> m_CSBg;
    engine::Ref<engine::Image> m_CSIcon;
    engine::Ref<engine::ScrollRect> m_ScroolRect;
    engine::Ref<engine::VerticalLayoutGroup> m_VerticalTrans;
    std::shared_ptr<engine::Template> m_BagItemPrefab;

    engine::Ref<BagItem> m_SelectedItem;
    engine::Ref<BagItem> m_LastItemSelect;
    std::vector<engine::Ref<BagItem>> m_ItemList;  // in order of creation
    std::vector<engine::Ref<engine::Image>> m_FloatingImageStack;
    int m_ItemCount = 0;
    int m_ItemSpacing = 0;

    void Init(WindowName Name) override;

    // Empties the slots.
    void Clear();
    // Empties and refills the slots from the saved bag list.
    void ResetBagInfo();

    // Adds an item; with SaveData its name is appended to the saved bag list, with Floating it
    // flies in from the last tap. Null (nothing added) for a missing info.
    BagItem* GetItem(std::shared_ptr<ItemInfo> Info, bool Floating, bool SaveData);
    // The first slot holding the item.
    bool GetItem(const std::string& name, BagItem*& item) const;
    // Deselects the selected item and, with Destroy, removes it from the bag (saved).
    void UseItem(bool Destroy);
    // Removes the first slot holding the item (saved); an item not held is ignored.
    void DeleteItem(const std::string& name);
    bool IsSelect(const std::string& name) const;
    bool HasItem(const std::string& name) const;
    // The tap on a filled slot.
    void SelectItem(BagItem* item);
    void CloseBagPop(const std::string& ItemName);

    void OpenBig(const ItemInfo& info);
    void CloseBig();
    bool IsBigShown() const;
    void OpenBagPop(const ItemInfo& info);
    // A combination rule pairs the two items, in either order.
    bool ContaionCombiInfo(const ItemInfo& last, const ItemInfo& now) const;
    // The rule for the selection: a combination of the last and the selected item, or a split.
    bool GetCSInfo(CSInfo& info) const;

    void Btn_BigIconClick();
    void Btn_CloseBig();

    // Content y that shows the last slots.
    float ScrollTargetY() const;

    static void Reflect(engine::TypeBuilder<Window_Bag>& t);

private:
    BagItem* AddItem();
    void Sort();
    void RemoveItem(BagItem* item);
    void FloatingImage(BagItem* item);
    void StopFloating(BagItem* item);
    void ScrollToEnd();
    engine::RectTransform* ContentTrans() const;
    void CheckRules();

    engine::Tween m_ScrollTween;
};
