#pragma once
#include <string>

#include "game/puzzles/locks/LockBase.h"

// Triggers tapped in a secret order. A wrong sequence resets and blinks every trigger.
class LockClickBase : public LockBase {
public:
    std::string m_Key;    // the trigger indexes in decimal, without separators
    std::string m_MyKey;  // run time: the indexes tapped so far

    void Btn_TriggerClick(int index) override;

    static void Reflect(engine::TypeBuilder<LockClickBase>& t);

private:
    void Blink();
};
