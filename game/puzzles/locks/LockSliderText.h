#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/locks/LockBase.h"

// Digit wheels: each tap slides a strip one value up; the lock opens once the completing slide ends.
class LockSliderText : public LockBase {
public:
    std::vector<int> m_Key;
    std::vector<int> m_MyKey;  // run time
    int m_MaxKey = 10;
    std::vector<engine::Ref<engine::RectTransform>> m_ContentTrans;
    float m_ItemSpace = 0;

    void OpenInit() override;
    void CloseInit() override;
    void Btn_TriggerClick(int index) override;

    static void Reflect(engine::TypeBuilder<LockSliderText>& t);

private:
    void ShowKey();
    void OpenAfterSlide();
};
