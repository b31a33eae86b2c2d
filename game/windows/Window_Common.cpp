/*
 * Runs the in-chapter HUD: each frame it matches the close buttons to MissionManager's open rooms
 * and pop-ups, and plays a tap effect where a press hits no UI. A paid skip is offered through
 * ShowSkip, which looks up the price, and ShowSkipBtn, which stores price and callback; Btn_Skip
 * then takes the gold and runs the callback. Text ids are kept, so that RefreshLanguageText can
 * set the texts again. The remaining buttons pass on to other windows or to MissionManager.
 */
#include "game/windows/Window_Common.h"

#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiTweens.h"
#include "foundation/core/EngineExtensions.h"
#include "game/flow/GoldMath.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SkipManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/TextID.h"
#include "game/missions/MissionManager.h"
#include "game/ui/Extension.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_AlreadyBuyTip.h"
#include "game/windows/Window_CW.h"
#include "game/windows/Window_Setting.h"
#include "services/analytics/GameAnalysis.h"

ENGINE_REGISTER_TYPE(Window_Common, WindowBase)

void Window_Common::Reflect(engine::TypeBuilder<Window_Common>& t) {
    t.Field("m_MissionNameText", &Window_Common::m_MissionNameText)
        .Field("m_SkipBtn", &Window_Common::m_SkipBtn)
        .Field("m_SkipNumText", &Window_Common::m_SkipNumText)
        .Field("m_SkipText", &Window_Common::m_SkipText)
        .Field("m_SkipImage", &Window_Common::m_SkipImage)
        .Field("m_ClickEffectTrans", &Window_Common::m_ClickEffectTrans)
        .Method("Btn_Skip", &Window_Common::Btn_Skip)
        .Method("Btn_Help", &Window_Common::Btn_Help)
        .Method("Btn_BackToStart", &Window_Common::Btn_BackToStart)
        .Method("Btn_PanelClose", &Window_Common::Btn_PanelClose)
        .Method("Btn_PopClose", &Window_Common::Btn_PopClose)
        .Method("Btn_Shop", &Window_Common::Btn_Shop)
        .Method("Btn_FreeGold", &Window_Common::Btn_FreeGold);
}

void Window_Common::Init(WindowName Name) {
    WindowBase::Init(Name);
    if (engine::RectTransform* effect = m_ClickEffectTrans.get()) {
        // The turn runs from 0 to 0.5 seconds, while the shrink and the fade start at 0.1 and last
        // 0.4, so all three end together.
        engine::Sequence sequence = engine::Sequence::Create();
        sequence.Append(engine::TweenRotateZ(effect, -360, 0.5, engine::RotateMode::FastBeyond360).SetEase(engine::Ease::Linear));
        sequence.Insert(0.1, engine::TweenScale(effect, 0.f, 0.4));
        if (auto* image = effect->gameObject()->GetComponent<engine::Image>())
            sequence.Insert(0.1, engine::TweenFade(image, 0, 0.4));
        // Kept alive after it completes, because Update restarts this same sequence for each tap.
        sequence.SetAutoKill(false).SetTarget(effect);
        m_ClickTweener = sequence;
        // Completed at once, so the effect starts invisible.
        m_ClickTweener.Complete();
    }
    Extension::SetText(m_SkipText.get(), TextID::BtnSkip);
}

void Window_Common::Update() {
    // Comes before the early returns, since rooms and pop-ups can open or close in frames without
    // a press.
    ShowCloseButtons();
    if (!engine::Input::GetMouseButtonDown(0)) return;
    UIRoot* root = UIRoot::Instance->get();
    if (!root || !root->m_GraphicRaycast || !m_ClickEffectTrans) return;
    const engine::Vector2 pointer = engine::Input::mousePosition();
    std::vector<engine::RaycastResult> hits;
    root->m_GraphicRaycast->Raycast(pointer, hits);
    // A press on a button or other raycast target belongs to the UI and gets no effect.
    if (!hits.empty()) return;
    m_ClickEffectTrans->SetPosition({pointer.x, pointer.y, 0});
    m_ClickTweener.Restart();
}

// The close buttons show only while there is a room or a pop-up for them to close; the room's
// waits under an open pop-up, which nothing beneath may change. The HUD lies above the pop-up's
// dim, so what does not act on the pop-up (the chapter's name, the way back) hides while it is open.
void Window_Common::ShowCloseButtons() {
    // The flag records that the search was made, not that it succeeded, so a button missing from
    // the layout is not searched for again every frame.
    if (!m_CloseButtonsFound) {
        m_CloseButtonsFound = true;
        m_PanelCloseGo = EngineExtensions::FindChild_ByName(gameObject(), "BtnPanelClose");
        m_PopCloseGo = EngineExtensions::FindChild_ByName(gameObject(), "BtnPopClose");
        m_BackToStartGo = EngineExtensions::FindChild_ByName(gameObject(), "BtnBackToStart");
    }
    MissionManager* missions = MissionManager::Instance();
    const bool pop = missions && missions->TopPop();
    // With a room open and a pop-up over it, pop is true and panel false: only the pop-up's button
    // shows, and the room's returns once the pop-up is gone.
    const bool panel = missions && !missions->m_PanelCloseStacks.empty() && !pop;
    auto show = [](engine::GameObject* go, bool shown) {
        // SetActive is called only on a change, as this runs every frame.
        if (go && go->activeSelf() != shown) go->SetActive(shown);
    };
    show(m_PanelCloseGo.get(), panel);
    show(m_PopCloseGo.get(), pop);
    show(m_BackToStartGo.get(), !pop);
    show(m_MissionNameText ? m_MissionNameText->gameObject() : nullptr, !pop);
}

void Window_Common::RefreshLanguageText() {
    // The id is empty until the first RefreshName, and there is no name to translate before that.
    if (!m_MissionNameID.empty()) Extension::SetText(m_MissionNameText.get(), m_MissionNameID);
    Extension::SetText(m_SkipText.get(), TextID::BtnSkip);
}

void Window_Common::RefreshName(MissionBase* Mission) {
    if (!Mission) return;
    RefreshName(MissionManager::MissionNameIndex(Mission));
}

void Window_Common::RefreshName(int MissionNameIndex) {
    // A negative index leaves the name already shown.
    if (MissionNameIndex < 0) return;
    // Chapter names sit in the language table from id 150 on: index 3 gives "153".
    m_MissionNameID = std::to_string(150 + MissionNameIndex);
    Extension::SetText(m_MissionNameText.get(), m_MissionNameID);
}

void Window_Common::ShowSkip(const std::string& SkipID, std::function<void()> SkipCallBack) {
    m_SkipID = SkipID;
    const int price = SkipManager::GetSkipGold(SkipID);
    // No row gives -1, which as a price would pay the player: not offered. A price of 0 (free
    // mode) is offered and costs nothing.
    if (price < 0) {
        // The negative price is stored too, so Btn_Skip refuses even if it is called.
        m_SkipNum = price;
        engine::Debug::LogWarning("no skip price for " + SkipID);
        HideSkipBtn();
        return;
    }
    ShowSkipBtn(price, std::move(SkipCallBack));
}

void Window_Common::ShowSkipBtn(int SkipNum, std::function<void()> SkipCallBack) {
    // m_SkipID is not touched here, so a purchase made through a direct call is reported under the
    // id of the last ShowSkip.
    m_SkipNum = SkipNum;
    if (SkipNum < 0) {
        HideSkipBtn();
        return;
    }
    m_SkipCallBack = std::move(SkipCallBack);
    if (m_SkipNumText) m_SkipNumText->text = "x" + std::to_string(m_SkipNum);
    if (m_SkipBtn) m_SkipBtn->SetActive(true);
}

void Window_Common::HideSkipBtn() {
    if (m_SkipBtn) m_SkipBtn->SetActive(false);
    // Btn_Skip does nothing without a callback, so a hidden offer cannot be bought.
    m_SkipCallBack = nullptr;
}

void Window_Common::Btn_Skip() {
    SoundManager::PlayButton();
    if (!m_SkipCallBack || m_SkipNum < 0) return;
    // Gold equal to the price is enough: 5 gold buys a skip at 5. With less, the offer stays up
    // and can be tried again once there is more gold.
    if (GoldMath::Current() < m_SkipNum) {
        if (Window_CW* box = Window_CW::OpenWindow()) box->ShowGoldNotEnough();
        return;
    }
    // Price and id are copied because the callback may make a new offer that overwrites both
    // members before the purchase is reported.
    const int price = m_SkipNum;
    const std::string id = m_SkipID;
    GoldMath::SpendGold(price);
    // One offer is paid once, even when the callback leaves the button up.
    auto callback = std::exchange(m_SkipCallBack, nullptr);
    // Runs from the local copy, so the callback may call HideSkipBtn or ShowSkip, which replace
    // the member, without destroying the function being run.
    callback();
    GameAnalysis::OnPurchase("跳过谜题:" + id, 1, price);
}

void Window_Common::Btn_Help() {
    SoundManager::PlayButton();
    Window_AlreadyBuyTip::OpenWindow();
}

void Window_Common::Btn_BackToStart() {
    SoundManager::PlayButton();
    if (auto* setting = WindowManager::Instance()->OpenWindow<Window_Setting>(WindowName::Window_Setting))
        if (setting->m_HorizontalGo) setting->m_HorizontalGo->SetActive(true);
}

void Window_Common::Btn_PanelClose() {
    SoundManager::PlayButton();
    MissionManager* missions = MissionManager::Instance();
    if (!missions) return;
    if (missions->TopPop())
        missions->ClosePop();  // the room stays until the pop-up over it is gone
    else
        missions->ClosePanel();
}

void Window_Common::Btn_PopClose() {
    SoundManager::PlayButton();
    // Closes only the pop-up; the room below keeps its place on the stack.
    if (MissionManager* missions = MissionManager::Instance()) missions->ClosePop();
}

void Window_Common::Btn_Shop() {
    SoundManager::PlayButton();
    WindowManager::Instance()->OpenWindow(WindowName::Window_Store);
}

void Window_Common::Btn_FreeGold() {
    SoundManager::PlayButton();
    // The 1 is the amount of gold the advert pays.
    if (Window_CW* box = Window_CW::OpenWindow()) box->ShowADConfirm(1);
}
