#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/missions/MissionBase.h"

// The first chapter: scenery restored from its flags, the actions its operations call by name,
// and the way into the second chapter.
class Mission1 : public MissionBase {
public:
    engine::Ref<engine::Image> m_NextMissionCursor;  // points to the way out
    engine::Ref<engine::Image> m_SetDoorHandImage;
    engine::Ref<engine::Image> m_ShovelImage;

    void Init(MissionName Name) override;
    void Open() override;

    // Chapter actions, called by operations of the same names.
    void PreSetM1DoorHand();
    void PreShovelM1Earth();
    void CutM1Brand();
    void CleanM1Dish1();
    void CleanM1Dish2();
    void CleanM1Dish3();
    void CleanM1Dish4();
    void DeleteRag();
    void OpenM1Door();
    void Btn_Next();

    static void Reflect(engine::TypeBuilder<Mission1>& t);

private:
    // Older saves may hold the retired second knife; it becomes the knife without a fly-in.
    static void RepairKnife();
};
