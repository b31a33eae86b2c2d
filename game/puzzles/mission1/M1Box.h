#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/puzzles/BagPopBase.h"

class Window_Bag;

// The box close-up: three turnip slices, then a code on three dials, then three stones.
class M1Box : public BagPopBase {
public:
    std::vector<engine::Ref<engine::Image>> m_Triggers;     // the slice slots, each with a button
    std::vector<engine::Ref<engine::Text>> m_Texts;         // the dials
    std::vector<engine::Ref<engine::Image>> m_StoneImages;  // 0 blue, 1 green, 2 red
    engine::Ref<engine::GameObject> m_CloseGo;
    engine::Ref<engine::GameObject> m_OpenGo;
    std::string SkipID;

    engine::Ref<Window_Bag> m_Bag;
    std::array<bool, 3> m_SetTurnip{};
    std::array<bool, 3> m_SetStones{};
    std::vector<int> m_MyKey = {0, 0, 0};  // not saved: every new close-up starts at 0, 0, 0
    std::string m_Key = "312";

    void Init(const std::vector<std::string>& paramters) override;
    void OnEnable() override;
    void OnDisable() override;

    void Btn_TriggerClick(int index);
    void Btn_DialClick(int index);
    void LockOpen();
    void Btn_SetStone();

    static void Reflect(engine::TypeBuilder<M1Box>& t);

private:
    void ReadTurnip();
    bool AllTurnip() const;
    void OfferSkip();
    void SetSlotTint(size_t slot);
    void ShowDials();
};
