#pragma once
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/WindowBase.h"

// The settings screen: the language cycle, the sound switch, the home button and links.
class Window_Setting : public WindowBase {
public:
    engine::Ref<engine::Text> m_TitleText;
    engine::Ref<engine::Text> m_LanguageTitleText;
    engine::Ref<engine::Text> m_SoundTitleText;
    engine::Ref<engine::Text> m_LanguageText;
    engine::Ref<engine::RectTransform> m_LanguageBgTrans;
    engine::Ref<engine::Text> m_SoundText;
    engine::Ref<engine::Image> m_SoundTrigger;
    engine::Ref<engine::RectTransform> m_SoundBtnTrans;
    engine::Ref<engine::RectTransform> m_MaskTrans;
    engine::Ref<engine::GameObject> m_HorizontalGo;
    engine::Ref<engine::GameObject> m_PrivacyGo;
    int m_NowLanguage = 0;
    engine::Tween m_SoundTweener;

    void Init(WindowName Name) override;
    void Open() override;
    void Close() override;
    // Opened from the title screen: no home row; the privacy row outside Google Play and iOS.
    void HomeShow();
    void RefreshLanguage();
    void ShowSoundState(bool on);

    void Btn_LanguageClick();
    void Btn_SoundClick();
    void Btn_Like();
    void Btn_MoreGame();
    void Btn_Store();
    void Btn_Home();
    void Btn_Privacy() {}
    void Btn_Terms() {}

    static void Reflect(engine::TypeBuilder<Window_Setting>& t);
};
