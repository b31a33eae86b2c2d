#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/locks/LockBase.h"

// Four puppets on four strings: swap puppets between positions and set each string's length;
// the lock opens at the template's order and heights.
class Pop5Puppet : public LockBase {
public:
    std::vector<engine::Ref<engine::RectTransform>> m_LineTrans;  // the strings, one per position
    std::vector<engine::Ref<engine::RectTransform>> m_ToyTrans;   // the puppets, each with an image
    std::vector<int> m_OrderKey;
    std::vector<int> m_HeightKey;
    std::vector<int> m_MyOrderKey{0, 1, 2, 3};
    std::vector<int> m_MyHeightKey{3, 3, 3, 3};
    int m_NowSelectChacater = -1;

    // Found open: the solved arrangement.
    void OpenInit() override;
    void LockOpen() override;
    void Btn_TriggerClick(int index) override;
    void Btn_DownClick(int index);

    static void Reflect(engine::TypeBuilder<Pop5Puppet>& t);

private:
    engine::RectTransform* Toy(size_t position) const;
    void MarkSelected(size_t position, bool selected) const;
    void CheckAnswer();
    void HangAll();
};
