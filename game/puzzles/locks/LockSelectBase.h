#pragma once
#include <vector>

#include "game/puzzles/locks/LockBase.h"

// A set of triggers to select, in any order; selected triggers show grey.
class LockSelectBase : public LockBase {
public:
    std::vector<int> m_Key;    // the answer's trigger indexes
    std::vector<int> m_MyKey;  // run time: the selected indexes in order of selection

    void OpenInit() override;
    void Btn_TriggerClick(int index) override;

    static void Reflect(engine::TypeBuilder<LockSelectBase>& t);
};
