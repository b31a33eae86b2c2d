#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/puzzles/locks/LockBase.h"
#include "game/puzzles/locks/RockerPart.h"

// A joystick path: the knob is dragged from cell to cell, and the cells entered must make the key.
// A wrong path of full length sends the knob back to its start.
class LockRockerBase : public LockBase {
public:
    engine::Ref<RockerPart> m_Rocker;
    std::string m_Key;    // the cell numbers in decimal: one digit each, or separated by commas
    std::string m_MyKey;  // run time: the cells entered so far, in the same form

    void OpenInit() override;
    void CloseInit() override;
    // The knob has moved into cell Key; tween is its running move, whose completion may be replaced.
    void AddMyKey(int Key, engine::Tween tween);
    // The cells entered so far.
    const std::vector<int>& MyCells() const { return m_MyCells; }

    static void Reflect(engine::TypeBuilder<LockRockerBase>& t);

private:
    std::vector<int> m_MyCells;
};
