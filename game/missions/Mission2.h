#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/MissionBase.h"

// The second chapter, the windmill garden: its scenery animations, the actions its operations
// call by name, and the way into the third chapter.
class Mission2 : public MissionBase {
public:
    engine::Ref<engine::Image> m_KnifeImage;
    engine::Ref<engine::Image> m_RopeDown;  // a filled image: the rope ladder unrolling
    engine::Ref<engine::Image> m_DropTrigger;
    engine::Ref<engine::RectTransform> m_BucketTrans;
    engine::Ref<engine::RectTransform> m_BirdTrans;
    engine::Ref<engine::RectTransform> m_WindowMillTrans;
    std::vector<engine::Ref<engine::RectTransform>> m_BiscuitTrans;

    // Run time: two endless animations per biscuit (move, turn) and the windmill's turn.
    std::vector<engine::Tween> m_BiscuitTweeners;
    engine::Tween m_WindowMillTweener;

    void Init(MissionName Name) override;
    void Open() override;
    void Update() override;

    // Chapter actions, called by operations of the same names.
    void PreCutM2Rope();
    void PreDropM2Bucket();
    void SetM2Lollipop();
    void SetM2BirdFood();
    void SetM2Button();
    void Btn_Next();

    static void Reflect(engine::TypeBuilder<Mission2>& t);

private:
    void PlayBiscuits();
};
