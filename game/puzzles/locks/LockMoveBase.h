#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/locks/LockBase.h"

// A dial lock whose pieces step along a line, cyclically, one step per tap.
class LockMoveBase : public LockBase {
public:
    std::vector<int> m_Key;
    std::vector<int> m_MyKey;  // run time
    int m_MaxKey = 1;
    std::vector<engine::Ref<engine::RectTransform>> m_MoveTrans;
    engine::Vector2 m_Distance;
    std::vector<engine::Vector2> m_RegionPos;  // run time: where each piece stood at play set-up

    void OpenInit() override;
    void CloseInit() override;
    void Btn_TriggerClick(int index) override;

    static void Reflect(engine::TypeBuilder<LockMoveBase>& t);
};
