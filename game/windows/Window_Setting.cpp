/*
 * Drives the settings screen, showing and changing values that are stored in GameDataManager. Init
 * builds one paused tween for the sound knob, and Btn_SoundClick runs it forwards for off and
 * backwards for on. Btn_LanguageClick stores the next language and calls RefreshLanguage, which
 * passes the change on to the start window and the HUD. HomeShow switches to the title-screen rows
 * and has to follow Open, which hides the privacy row; Close restores the default rows for the
 * next opening.
 */
#include "game/windows/Window_Setting.h"

#include "engine/tween/Tweens.h"
#include "foundation/core/NotificationCenter.h"
#include "game/flow/AppConst.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/TextID.h"
#include "game/ui/Extension.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Common.h"
#include "game/windows/Window_Start.h"
#include "services/sdk/Tools.h"

ENGINE_REGISTER_TYPE(Window_Setting, WindowBase)

void Window_Setting::Reflect(engine::TypeBuilder<Window_Setting>& t) {
    t.Field("m_TitleText", &Window_Setting::m_TitleText)
        .Field("m_LanguageTitleText", &Window_Setting::m_LanguageTitleText)
        .Field("m_SoundTitleText", &Window_Setting::m_SoundTitleText)
        .Field("m_LanguageText", &Window_Setting::m_LanguageText)
        .Field("m_LanguageBgTrans", &Window_Setting::m_LanguageBgTrans)
        .Field("m_SoundText", &Window_Setting::m_SoundText)
        .Field("m_SoundTrigger", &Window_Setting::m_SoundTrigger)
        .Field("m_SoundBtnTrans", &Window_Setting::m_SoundBtnTrans)
        .Field("m_MaskTrans", &Window_Setting::m_MaskTrans)
        .Field("m_HorizontalGo", &Window_Setting::m_HorizontalGo)
        .Field("m_PrivacyGo", &Window_Setting::m_PrivacyGo)
        .Method("Btn_LanguageClick", &Window_Setting::Btn_LanguageClick)
        .Method("Btn_SoundClick", &Window_Setting::Btn_SoundClick)
        .Method("Btn_Like", &Window_Setting::Btn_Like)
        .Method("Btn_MoreGame", &Window_Setting::Btn_MoreGame)
        .Method("Btn_Store", &Window_Setting::Btn_Store)
        .Method("Btn_Home", &Window_Setting::Btn_Home)
        .Method("Btn_Privacy", &Window_Setting::Btn_Privacy)
        .Method("Btn_Terms", &Window_Setting::Btn_Terms);
}

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void Window_Setting::Init(WindowName Name) {
    WindowBase::Init(Name);
    if (UIRoot* root = UIRoot::Instance->get()) root->FitFullScreen(m_MaskTrans.get());
    if (engine::RectTransform* knob = m_SoundBtnTrans.get()) {
        engine::Ref<engine::Image> trigger = m_SoundTrigger;
        // Touches come back at either end of the tween: the rewind callback answers the run to on,
        // the complete callback the run to off.
        auto takeTouches = [trigger] {
            if (trigger) trigger->raycastTarget = true;
        };
        // The target 23 is the knob's off position; on is the x it has when the tween starts.
        m_SoundTweener = engine::Tweens::To<float>(
            this, [knob] { return knob->anchoredPosition().x; },
            [knob](float x) { knob->SetAnchoredPosition({x, knob->anchoredPosition().y}); }, 23.f, 0.25);
        // SetAutoKill(false) keeps the tween for later clicks, which run it both ways, and Pause
        // keeps the knob still while the window is being built.
        m_SoundTweener.SetAutoKill(false).Pause().OnRewind(takeTouches).OnComplete(takeTouches);
    }
    ShowSoundState(GameDataManager::IsOpenSound());
    // With the sound stored as off, the knob jumps to the end of the tween, so the first click has
    // something to play backwards.
    if (!GameDataManager::IsOpenSound()) m_SoundTweener.Complete();
}

// "ON" and "OFF" in the current language, and the switch's colour with them.
void Window_Setting::ShowSoundState(bool on) {
    if (m_SoundText) m_SoundText->text = LanguageManager::Instance()->GetText(on ? "1201" : "1202");
    if (m_SoundTrigger) m_SoundTrigger->color = on ? engine::Color(0.55f, 0.8f, 0.45f, 1) : engine::Color(0.72f, 0.68f, 0.64f, 1);
}

void Window_Setting::Open() {
    WindowBase::Open();
    RefreshLanguage();
    SetActive(m_PrivacyGo, false);
}

void Window_Setting::Close() {
    WindowBase::Close();
    SetActive(m_HorizontalGo, true);
    SetActive(m_PrivacyGo, false);
}

void Window_Setting::HomeShow() {
    SetActive(m_HorizontalGo, false);
    if (!K_SDK::Tools::IsGooglePlayOrIOS()) SetActive(m_PrivacyGo, true);
}

void Window_Setting::RefreshLanguage() {
    const int language = LanguageManager::CurrentLanguage();
    // m_NowLanguage starts at 0, outside the 1 to 7 that Btn_LanguageClick stores, so a first call
    // with such a language fills in the texts. A later call with the same language ends here, and
    // the other windows are not told either.
    if (m_NowLanguage == language) return;
    Extension::SetText(m_TitleText.get(), TextID::SettingTitle);
    Extension::SetText(m_LanguageTitleText.get(), TextID::LanguageTitle);
    Extension::SetText(m_SoundTitleText.get(), TextID::SoundTitle);
    Extension::SetText(m_LanguageText.get(), TextID::Language);
    ShowSoundState(GameDataManager::IsOpenSound());
    if (m_LanguageBgTrans && m_LanguageText) {
        // Measured after SetText, because the preferred width follows the new text: a text 120
        // wide gives a background of 170. The height is kept.
        engine::Vector2 size = m_LanguageBgTrans->sizeDelta();
        m_LanguageBgTrans->SetSizeDelta({m_LanguageText->preferredWidth() + 50, size.y});
    }
    m_NowLanguage = language;
    WindowManager* windows = WindowManager::Instance();
    if (auto* start = windows->GetWindow<Window_Start>(WindowName::Window_Start)) start->RefreshLanguage();
    if (windows->HasWindow(WindowName::Window_Common))
        if (auto* hud = windows->GetWindow<Window_Common>(WindowName::Window_Common)) hud->RefreshLanguageText();
}

void Window_Setting::Btn_LanguageClick() {
    SoundManager::PlayButton();
    // Steps through 1 to 7 and round again: 3 gives 3 % 7 + 1 = 4, and 7 gives 0 + 1 = 1.
    GameDataManager::SetLanguage(LanguageManager::CurrentLanguage() % 7 + 1);
    // The choice is stored first, then LanguageManager takes it up, and the windows read their
    // texts from it last.
    LanguageManager::Instance()->GetLanguageInfo();
    RefreshLanguage();
    Kestrel::SDK::NotificationCenter::Instance().DoNotificationCenter(Kestrel::SDK::NotificationName::RefreshLanguage);
}

void Window_Setting::Btn_SoundClick() {
    // Shuts out a second tap while the knob is moving; the tween callbacks set in Init let touches
    // in again.
    if (m_SoundTrigger) m_SoundTrigger->raycastTarget = false;
    SoundManager* sounds = SoundManager::Instance();
    if (GameDataManager::IsOpenSound()) {
        GameDataManager::SetIsOpenSound(false);
        m_SoundTweener.PlayForward();
        if (sounds) sounds->PauseBGM();
        ShowSoundState(false);
    } else {
        GameDataManager::SetIsOpenSound(true);
        m_SoundTweener.PlayBackwards();
        if (sounds) sounds->PlayBGM();
        ShowSoundState(true);
    }
    // Comes after the flag has changed, so the click meets the new sound setting.
    SoundManager::PlayButton();
}

void Window_Setting::Btn_Like() {
    SoundManager::PlayButton();
    AppConst::OpenLike();
}

void Window_Setting::Btn_MoreGame() { AppConst::OpenMoreGame(); }

void Window_Setting::Btn_Store() {
    SoundManager::PlayButton();
    WindowManager::Instance()->OpenWindow(WindowName::Window_Store);
}

void Window_Setting::Btn_Home() {
    SoundManager::PlayButton();
    GameManager::Instance()->BackToStart();
    Close();
}
