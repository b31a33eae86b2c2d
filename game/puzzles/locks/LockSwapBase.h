#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/puzzles/locks/LockBase.h"

// Digits swapped pairwise until they spell one of the accepted answers.
class LockSwapBase : public LockBase {
public:
    std::vector<engine::Ref<engine::Text>> m_Texts;  // one digit per trigger
    std::vector<int> m_MyKey;                        // the digits at start, changed by play
    std::vector<std::string> m_Keys;                 // the accepted answers
    int m_NowSelect = -1;                            // run time: the selected trigger, -1 for none

    void OpenInit() override;
    void LockOpen() override;
    void Btn_TriggerClick(int index) override;

    static void Reflect(engine::TypeBuilder<LockSwapBase>& t);
};
