#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/MissionBase.h"

// The third chapter (template and save "Mission3"), the fairground: the lever and the saw, the
// well bucket and its papers, the eleven stars, the coin, the braked car, the fairy and the
// balloon that leaves for the beach.
class Mission4 : public MissionBase {
public:
    static constexpr int kStars = 11;

    engine::Ref<engine::Image> m_HitSawTrigger;
    engine::Ref<engine::Image> m_HandleMask;
    engine::Ref<engine::Image> m_StoneImage;
    engine::Ref<engine::Image> m_PineappleImage;
    engine::Ref<engine::Image> m_Paper1Image;
    engine::Ref<engine::Image> m_Paper2Image;
    engine::Ref<engine::Image> m_CobNetImage;
    engine::Ref<engine::Image> m_FairyImage;
    engine::Ref<engine::Image> m_RainbowImage;  // a filled image
    engine::Ref<engine::Image> m_KeyImage;
    engine::Ref<engine::Image> m_EdgeAxeTrigger;
    engine::Ref<engine::Image> m_EdgeAxeImage;
    engine::Ref<engine::Image> m_NextTrigger;
    engine::Ref<engine::Image> m_NextCursor;
    engine::Ref<engine::Image> m_SawFloating;
    engine::Ref<engine::Image> m_CoinToken;  // the coin tray's top token, gone while the coin is out
    std::vector<engine::Ref<engine::Image>> m_StarTriggers;
    engine::Ref<engine::RectTransform> m_SawTrans;  // carries the saw's image
    engine::Ref<engine::RectTransform> m_BucketTrans;
    engine::Ref<engine::RectTransform> m_CarTrans;

    // Run time.
    std::vector<int> m_StarValues = std::vector<int>(kStars, 0);
    engine::Tween m_BucketTweener;

    void Init(MissionName Name) override;
    void InitOperation() override;
    void Open() override;

    // Chapter actions, called by operations of the same names.
    void RemoveM4CarBrake();
    void SetM4Apple();
    void FireM4Balloon();
    void OpenM4Balloon();

    void Btn_HitSaw();
    void Btn_GetSaw();
    void Btn_BucketDown();
    void Btn_BucketClick();
    void Btn_StarClick(int index);
    void Btn_GetCoin();
    void Btn_Next();

    static void Reflect(engine::TypeBuilder<Mission4>& t);

private:
    void OpenWay();
    void ShowCoinTray();
    engine::Image* SawImage() const;
};
