#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/locks/LockBase.h"

// A dial lock whose triggers are dials turned by a fixed angle per tap, cyclically.
class LockRotateBase : public LockBase {
public:
    std::vector<int> m_Key;
    std::vector<int> m_MyKey;  // run time
    int m_MaxKey = 1;
    std::vector<engine::Ref<engine::RectTransform>> m_Trans;  // run time: the triggers' boxes
    int m_Power = 0;  // run time: whole degrees per step, -360 / m_MaxKey truncated toward zero

    void OpenInit() override;
    void CloseInit() override;
    void Btn_TriggerClick(int index) override;

    static void Reflect(engine::TypeBuilder<LockRotateBase>& t);

private:
    void TakeDials();
};
