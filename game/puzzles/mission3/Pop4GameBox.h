#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/puzzles/locks/LockBase.h"

// The coin game box: a coin deals eight symbols that flash and vanish; the player repeats them on
// the eight buttons. A wrong entry leaves the box dead until the next coin.
class Pop4GameBox : public LockBase {
public:
    engine::Ref<engine::Image> m_CoinTrigger;  // not used by the code
    std::vector<engine::Ref<engine::Text>> m_Texts;
    std::vector<std::string> m_Keys{"↑", "→", "↓", "←", "Y", "B", "A", "X"};
    std::vector<int> m_Values = std::vector<int>(8, 0);
    std::vector<int> m_MyKey = std::vector<int>(8, 0);
    int m_NowIndex = 0;

    void Init(const std::vector<std::string>& paramters) override;
    void LockOpen() override;
    void Btn_TriggerClick(int index) override;
    void Btn_SetCoin();

    static void Reflect(engine::TypeBuilder<Pop4GameBox>& t);

private:
    void SetTriggers(bool touchable);
    void StopFlashes();
    std::string Symbol(int value) const;
};
