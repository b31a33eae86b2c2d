#pragma once
#include <string>
#include <vector>

#include "game/puzzles/locks/LockBase.h"

// Triggers tapped in a secret order. A wrong sequence resets and blinks every trigger.
class LockClickBase : public LockBase {
public:
    std::string m_Key;    // the trigger indexes in decimal: one digit each, or separated by commas
    std::string m_MyKey;  // run time: the indexes tapped so far

    void Btn_TriggerClick(int index) override;

    static void Reflect(engine::TypeBuilder<LockClickBase>& t);

private:
    void Blink();
    std::vector<int> m_MyIndexes;  // the taps so far, as numbers
};
