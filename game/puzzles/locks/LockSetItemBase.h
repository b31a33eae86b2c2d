#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "game/puzzles/locks/LockBase.h"

class Window_Bag;

// Bag items put into slots (the triggers); slot i is solved by item i. The slots' contents are saved.
class LockSetItemBase : public LockBase {
public:
    std::vector<std::string> m_ItemNames;
    std::vector<std::shared_ptr<engine::Sprite>> m_ItemSprites;
    bool m_CanGet = false;  // any listed item goes into any slot and can be taken back
    std::vector<int> m_MyKey;       // run time: the item index in each slot, -1 for empty
    engine::Ref<Window_Bag> m_Bag;  // run time

    void CloseInit() override;
    void Btn_TriggerClick(int index) override;

    static void Reflect(engine::TypeBuilder<LockSetItemBase>& t);

private:
    void ShowItem(engine::Image* slot, int item);
    void Save(int slot, const std::string& value);
};
