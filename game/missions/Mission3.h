#pragma once
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/MissionBase.h"

class PanelBase;

// The fourth chapter (template and save "Mission4"), the beach: the slingshot and the bird's
// nest, the fishing spot with its worm and key, the road's end and the map, the shore house.
class Mission3 : public MissionBase {
public:
    engine::Ref<engine::Image> m_FishImage;
    engine::Ref<engine::RectTransform> m_M3BoxTrans;
    engine::Ref<engine::RectTransform> m_ShotStoneTrans;  // carries the stone's image
    engine::Ref<PanelBase> m_PanelBeach;
    engine::Ref<PanelBase> m_PanelHouse;

    bool m_SetFish = false;

    void Init(MissionName Name) override;
    void Open() override;

    // Chapter action of the delayed operation "ShotM3BirdNest".
    void PreShotM3BirdNest();

    void Btn_RodeEndClick();
    void Btn_Fish();
    void Btn_OpenDoor();

    static void Reflect(engine::TypeBuilder<Mission3>& t);

    // The nest's box and stone, as their sequence leaves them.
    static constexpr float kBoxRestX = -108, kBoxRestY = -123, kBoxRestAngle = -20;

private:
    // The endless rotation shake of the placed fish.
    void ShakeFish(double delay);
};
