#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/WindowBase.h"

// The gold screen: the gold count, free gold for a rewarded advert, and gold for rating the game.
class Window_Store : public WindowBase {
public:
    // Past this many adverts the free-gold button is gone; past the second the store refuses,
    // except in the free price mode.
    static constexpr int kFreeGoldButtonAds = 6;
    static constexpr int kStoreAdLimit = 21;

    engine::Ref<engine::Text> m_TitleText;
    engine::Ref<engine::Text> m_GoldCount;
    engine::Ref<engine::Text> m_BtnFreeGoldText;
    engine::Ref<engine::Text> m_BtnAppraiseText;
    engine::Ref<engine::RectTransform> m_MaskTrans;
    engine::Ref<engine::GameObject> m_FreeGoldBtn;
    engine::Ref<engine::GameObject> m_AppraiseGo;
    engine::Ref<engine::GameObject> m_FreeAppraiseGo;
    engine::Ref<engine::GameObject> m_FreeGo;
    engine::Ref<engine::GameObject> m_GoldGo;
    int m_NowLanguage = 0;

    void Init(WindowName Name) override;
    void Open() override;
    void RefreshLanguage();
    void UpdateFreeGoldBtn();
    void Btn_FreeGold();
    void Btn_Appraise();

    static void Reflect(engine::TypeBuilder<Window_Store>& t);
};
