#pragma once
#include "game/puzzles/BagPopBase.h"

// The turnip close-up: the knife cuts it into a slice, and the turnip is gone.
class M1Turnip : public BagPopBase {
public:
    void Btn_TurnipClick();
    static void Reflect(engine::TypeBuilder<M1Turnip>& t);
};
