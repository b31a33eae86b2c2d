#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/puzzles/locks/LockBase.h"

// A dial lock of digit texts, each tap counting one text up, cyclically.
class LockTextBase : public LockBase {
public:
    std::vector<int> m_Key;
    std::vector<int> m_MyKey;  // run time
    int m_MaxKey = 10;
    std::vector<engine::Ref<engine::Text>> m_Texts;

    void OpenInit() override;
    void CloseInit() override;
    void Btn_TriggerClick(int index) override;

    static void Reflect(engine::TypeBuilder<LockTextBase>& t);

private:
    void Show(size_t text, int value);
};
