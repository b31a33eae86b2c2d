#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/MissionBase.h"

// The fifth chapter, inside the shore house: the ladder with its two places, the two mirrors,
// the curtain and the ice box that the light show opens, the balloon toy and the last door.
class Mission5 : public MissionBase {
public:
    engine::Ref<engine::RectTransform> m_BalloonTrans;  // carries the balloon's image
    engine::Ref<engine::Image> m_GetM5Key3;
    engine::Ref<engine::Image> m_GetM5Key4;
    engine::Ref<engine::Image> m_IceBox;
    engine::Ref<engine::Image> m_GetM5Door2;
    std::vector<engine::Ref<engine::Image>> m_SetMirrowTriggers;  // 2
    std::vector<engine::Ref<engine::Image>> m_Mirrows;            // 2
    std::vector<engine::Ref<engine::Image>> m_Lights;             // 3

    // Run time, not saved.
    int m_BallStep = 0;
    int m_Step = 0;

    void Init(MissionName Name) override;
    void InitOperation() override;
    void Open() override;

    // Chapter actions, called by operations.
    void GetSetM5Ladder10();
    void GetSetM5Ladder11();
    void GetSetM5Ladder20();
    void GetSetM5Ladder21();
    void BreakM5Box();
    void RemoveM5Curtain();
    void SetM5Door();

    void Btn_SetMirrow1();
    void Btn_SetMirrow2();
    void Btn_MoveBalloon();
    void Btn_Finish();

    static void Reflect(engine::TypeBuilder<Mission5>& t);

    // All four conditions of the light show hold.
    static bool IceBoxReady();

private:
    void SetMirrow(int k);
    void LadderKeys();
    void LightShow();
    engine::Image* At(const std::vector<engine::Ref<engine::Image>>& list, size_t i) const;
};
