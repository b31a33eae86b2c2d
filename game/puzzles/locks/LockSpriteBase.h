#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "game/puzzles/locks/LockBase.h"

// A dial lock whose triggers cycle through a set of pictures.
class LockSpriteBase : public LockBase {
public:
    std::vector<int> m_Key;
    std::vector<int> m_MyKey;  // run time
    int m_MaxKey = 1;          // unused: the number of pictures counts
    std::vector<std::shared_ptr<engine::Sprite>> m_Sprites;

    void OpenInit() override;
    void CloseInit() override;
    void Btn_TriggerClick(int index) override;

    static void Reflect(engine::TypeBuilder<LockSpriteBase>& t);

private:
    void Show(size_t trigger, int value);
};
