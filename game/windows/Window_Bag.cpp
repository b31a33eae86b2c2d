#include "game/windows/Window_Bag.h"

#include "game/flow/GameDataManager.h"

ENGINE_REGISTER_TYPE(Window_Bag, WindowBase)

void Window_Bag::ResetBagInfo() {
    Clear();
    m_ShownItems = GameDataManager::m_BagData;
}
