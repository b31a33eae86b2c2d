/*
 * Shows the gold screen and opens the boxes through which the player earns more gold. Open chooses
 * between the free-price and the gold layout, writes the count and the texts, and decides from the
 * settings and the advert count which offers appear. The two buttons grant nothing themselves:
 * each opens a Window_CW box that takes over from there.
 */
#include "game/windows/Window_Store.h"

#include "foundation/core/BuildSetting.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GoldMath.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/TextID.h"
#include "game/ui/Extension.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_CW.h"

ENGINE_REGISTER_TYPE(Window_Store, WindowBase)

void Window_Store::Reflect(engine::TypeBuilder<Window_Store>& t) {
    t.Field("m_TitleText", &Window_Store::m_TitleText)
        .Field("m_GoldCount", &Window_Store::m_GoldCount)
        .Field("m_BtnFreeGoldText", &Window_Store::m_BtnFreeGoldText)
        .Field("m_BtnAppraiseText", &Window_Store::m_BtnAppraiseText)
        .Field("m_MaskTrans", &Window_Store::m_MaskTrans)
        .Field("m_FreeGoldBtn", &Window_Store::m_FreeGoldBtn)
        .Field("m_AppraiseGo", &Window_Store::m_AppraiseGo)
        .Field("m_FreeAppraiseGo", &Window_Store::m_FreeAppraiseGo)
        .Field("m_FreeGo", &Window_Store::m_FreeGo)
        .Field("m_GoldGo", &Window_Store::m_GoldGo)
        .Field("m_NowLanguage", &Window_Store::m_NowLanguage)
        .Method("Btn_FreeGold", &Window_Store::Btn_FreeGold)
        .Method("Btn_Appraise", &Window_Store::Btn_Appraise);
}

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void Window_Store::Init(WindowName Name) {
    WindowBase::Init(Name);
    if (UIRoot* root = UIRoot::Instance->get()) root->FitFullScreen(m_MaskTrans.get());
}

void Window_Store::Open() {
    WindowBase::Open();
    const bool free = Kestrel::Core::BuildSetting::IsFreePrice();
    SetActive(m_FreeGo, free);
    SetActive(m_GoldGo, !free);
    // Written at each opening, so gold spent or earned while the window was shut is picked up.
    if (m_GoldCount) m_GoldCount->text = std::to_string(GoldMath::Current());
    RefreshLanguage();
    // The rating offer waits for Mission1Finish and ends once IsAppraise is true.
    const bool offerRating =
        GameDataManager::GetSetttingData("Mission1Finish", false) && !GameDataManager::IsAppraise();
    SetActive(m_AppraiseGo, offerRating);
    SetActive(m_FreeAppraiseGo, offerRating);
    UpdateFreeGoldBtn();
}

void Window_Store::RefreshLanguage() {
    const int language = LanguageManager::CurrentLanguage();
    // The texts are set again only after a language change; Open calls this each time.
    if (language == m_NowLanguage) return;
    Extension::SetText(m_TitleText.get(), TextID::StoreTitle);
    Extension::SetText(m_BtnFreeGoldText.get(), TextID::BtnFreeGold);
    Extension::SetText(m_BtnAppraiseText.get(), TextID::BtnAppraise);
    m_NowLanguage = language;
}

// The button is there for counts 0 to 5 and gone from 6 on.
void Window_Store::UpdateFreeGoldBtn() { SetActive(m_FreeGoldBtn, GameDataManager::AdCount() < kFreeGoldButtonAds); }

void Window_Store::Btn_FreeGold() {
    SoundManager::PlayButton();
    Window_CW* box = Window_CW::OpenWindow();
    // Without a box there is nothing to ask, and the click ends with its sound.
    if (!box) return;
    // A count of 20 still gets the question and 21 gets the refusal. In the free price mode the
    // count is not looked at.
    if (!Kestrel::Core::BuildSetting::IsFreePrice() && GameDataManager::AdCount() >= kStoreAdLimit)
        box->ShowAdEnough();
    else
        box->ShowADConfirm(1);
}

void Window_Store::Btn_Appraise() {
    SoundManager::PlayButton();
    if (Window_CW* box = Window_CW::OpenWindow()) box->ShowAppraiseConfirm(1);
}
