#include "game/windows/Window_Bag.h"

#include <algorithm>

#include "game/flow/GameDataManager.h"

ENGINE_REGISTER_TYPE(Window_Bag, WindowBase)

void Window_Bag::Clear() {
    m_ShownItems.clear();
    m_ItemList.clear();
    m_SelectedItem = nullptr;
}

void Window_Bag::ResetBagInfo() {
    Clear();
    m_ShownItems = GameDataManager::m_BagData;
    for (const std::string& name : GameDataManager::m_BagData) {
        auto info = std::make_shared<ItemInfo>();
        info->m_ItemName = name;
        GetItem(info, false, false);
    }
}

BagItem* Window_Bag::GetItem(std::shared_ptr<ItemInfo> Info, bool, bool SaveData) {
    if (!Info) return nullptr;
    if (SaveData) GameDataManager::SaveGetBagData(Info->m_ItemName);
    auto slot = std::make_unique<BagItem>();
    slot->m_Info = std::move(Info);
    m_ItemList.push_back(std::move(slot));
    return m_ItemList.back().get();
}

void Window_Bag::UseItem(bool Destroy) {
    if (!m_SelectedItem) return;
    BagItem* used = m_SelectedItem;
    m_SelectedItem = nullptr;
    if (!Destroy) return;
    GameDataManager::SaveUseBagData(used->m_Info->m_ItemName);
    std::erase_if(m_ItemList, [used](const auto& s) { return s.get() == used; });
}

void Window_Bag::DeleteItem(const std::string& name) {
    auto it = std::find_if(m_ItemList.begin(), m_ItemList.end(),
                           [&](const auto& s) { return s->m_Info && s->m_Info->m_ItemName == name; });
    if (it == m_ItemList.end()) return;
    if (m_SelectedItem == it->get()) m_SelectedItem = nullptr;
    GameDataManager::SaveUseBagData(name);
    m_ItemList.erase(it);
}

bool Window_Bag::IsSelect(const std::string& name) const {
    return m_SelectedItem && m_SelectedItem->m_Info && m_SelectedItem->m_Info->m_ItemName == name;
}

bool Window_Bag::HasItem(const std::string& name) const {
    return std::any_of(m_ItemList.begin(), m_ItemList.end(),
                       [&](const auto& s) { return s->m_Info && s->m_Info->m_ItemName == name; });
}

void Window_Bag::SelectItem(BagItem* item) { m_SelectedItem = item; }

void Window_Bag::CloseBagPop(const std::string&) {}
