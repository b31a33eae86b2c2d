/*
 * Serves the game's message and confirmation dialogs from one box with a one-button and a
 * two-button layout. Each dialog first picks a layout, which resets labels and actions, then sets
 * its texts and stores what its buttons should do. The button handlers close the box, take the
 * stored action out and run it. Actions that change gold also refresh the count shown in the store
 * or tips window where one exists.
 */
#include "game/windows/Window_CW.h"

#include <memory>
#include <utility>

#include "game/flow/AppConst.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GoldMath.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/TextID.h"
#include "game/ui/Extension.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Start.h"
#include "game/windows/Window_Store.h"
#include "game/windows/Window_Tips.h"
#include "services/ads/AdManager.h"
#include "services/analytics/GameAnalysis.h"

ENGINE_REGISTER_TYPE(Window_CW, WindowBase)

void Window_CW::Reflect(engine::TypeBuilder<Window_CW>& t) {
    t.Field("m_CWTitleText", &Window_CW::m_CWTitleText)
        .Field("m_CWContent", &Window_CW::m_CWContent)
        .Field("m_CWOKText", &Window_CW::m_CWOKText)
        .Field("m_CWYesText", &Window_CW::m_CWYesText)
        .Field("m_CWNoText", &Window_CW::m_CWNoText)
        .Field("m_CWOkGo", &Window_CW::m_CWOkGo)
        .Field("m_CWYNGo", &Window_CW::m_CWYNGo)
        .Field("m_MaskTrans", &Window_CW::m_MaskTrans)
        .Method("Btn_CWYes", &Window_CW::Btn_CWYes)
        .Method("Btn_CWCancel", &Window_CW::Btn_CWCancel);
}

namespace {
// Texts are keyed by the decimal number of the id.
std::string Text(TextID id) { return LanguageManager::Instance()->GetText(std::to_string(static_cast<int>(id))); }

// Replaces every occurrence and goes on searching behind the inserted number: "[num] + [num]" with
// 20 becomes "20 + 20". The mark must not be empty, or the search would match forever.
std::string Replace(std::string text, const std::string& mark, int value) {
    const std::string with = std::to_string(value);
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
    return text;
}

// The window if it was ever made, without the manager's warning when it was not.
template <class T>
T* Existing(WindowName name) {
    WindowManager* windows = WindowManager::Instance();
    return windows && windows->HasWindow(name) ? windows->GetWindow<T>(name) : nullptr;
}

void ShowGold(engine::Text* text) {
    if (text) text->text = std::to_string(GoldMath::Current());
}

void FloatingReward(int Num) {
    if (UIRoot* root = UIRoot::Instance->get()) root->ShowFloatingText(Replace(Text(TextID::RewardGold), "[num]", Num), true);
}
}  // namespace

// Null when there is no window manager; the actions below test for it before using the box.
Window_CW* Window_CW::OpenWindow() {
    WindowManager* windows = WindowManager::Instance();
    return windows ? windows->OpenWindow<Window_CW>(WindowName::Window_CW) : nullptr;
}

void Window_CW::Init(WindowName Name) {
    WindowBase::Init(Name);
    if (UIRoot* root = UIRoot::Instance->get()) root->FitFullScreen(m_MaskTrans.get());
}

void Window_CW::OpenCWOk() {
    Extension::SetText(m_CWOKText.get(), TextID::BtnYes);
    if (m_CWOkGo) m_CWOkGo->SetActive(true);
    if (m_CWYNGo) m_CWYNGo->SetActive(false);
    // Actions of an earlier dialog must not survive into this one. A dialog therefore stores its
    // own only after choosing the layout; storing them earlier would lose them here.
    m_YesCallback = nullptr;
    m_CancelCallback = nullptr;
}

void Window_CW::OpenCWYesNo() {
    Extension::SetText(m_CWYesText.get(), TextID::BtnYes);
    Extension::SetText(m_CWNoText.get(), TextID::BtnCancel);
    if (m_CWOkGo) m_CWOkGo->SetActive(false);
    if (m_CWYNGo) m_CWYNGo->SetActive(true);
    m_YesCallback = nullptr;
    m_CancelCallback = nullptr;
}

void Window_CW::SetTexts(const std::string& title, const std::string& content) {
    if (m_CWTitleText) m_CWTitleText->text = title;
    if (m_CWContent) m_CWContent->text = content;
}

void Window_CW::ShowGoldNotEnough() {
    OpenCWOk();
    SetTexts("", Text(TextID::GoldNotEnough));
    // Overrides the label OpenCWOk has just set, so it must come second.
    Extension::SetText(m_CWOKText.get(), TextID::BtnGetGold);
    m_YesCallback = [] {
        WindowManager* windows = WindowManager::Instance();
        if (!windows) return;
        if (windows->HasWindow(WindowName::Window_Tips)) windows->CloseWindow(WindowName::Window_Tips);
        windows->OpenWindow(WindowName::Window_Store);
    };
}

// The balance is checked before asking, and holding exactly the price is enough: 100 gold covers a
// cost of 100. Too little turns the box into the not-enough dialog, and YesCallback is dropped.
void Window_CW::ShowUseGoldConfirm(int ConsumeNum, std::function<void()> YesCallback) {
    if (GoldMath::Current() < ConsumeNum) {
        ShowGoldNotEnough();
        return;
    }
    OpenCWYesNo();
    SetTexts("", Replace(Text(TextID::UseGoldContent), "[consume]", ConsumeNum));
    m_YesCallback = [ConsumeNum, YesCallback = std::move(YesCallback)] {
        // The purchase runs first and is paid for afterwards; the label is refreshed last so that
        // it shows the reduced balance.
        if (YesCallback) YesCallback();
        GoldMath::SpendGold(ConsumeNum);
        if (auto* tips = Existing<Window_Tips>(WindowName::Window_Tips)) ShowGold(tips->m_GoldCountText.get());
    };
}

// Unlike ShowUseGoldConfirm, this asks first and checks the balance only on yes, so the question
// appears even when the gold is short.
void Window_CW::ShowSkipConfirm(int ConsumeNum, std::function<void()> YesCallback) {
    OpenCWYesNo();
    SetTexts("", Replace(Text(TextID::SkipContent), "[consume]", ConsumeNum));
    Extension::SetText(m_CWYesText.get(), TextID::BtnSkip);
    m_YesCallback = [ConsumeNum, YesCallback = std::move(YesCallback)] {
        if (GoldMath::Current() < ConsumeNum) {
            // The box was closed before this action ran, so it is opened again for the second
            // dialog.
            if (Window_CW* box = OpenWindow()) box->ShowGoldNotEnough();
            return;
        }
        if (YesCallback) YesCallback();
        GoldMath::SpendGold(ConsumeNum);
    };
}

void Window_CW::ShowADConfirm(int Num) {
    OpenCWYesNo();
    SetTexts(Text(TextID::TrapedTitle), Replace(Text(TextID::AdRewardGold), "[num]", Num));
    m_YesCallback = [Num] {
        AdManager* ads = AdManager::Instance();
        if (!ads) {
            // Without an ad service the request counts as a failed ad, and the player gets the
            // not-ready message.
            OnRewardGold(Num, false);
            return;
        }
        // A duplicate outcome must not pay twice.
        auto answered = std::make_shared<bool>(false);
        ads->ShowRewardAd(
            [Num, answered](bool ok) {
                if (std::exchange(*answered, true)) return;
                OnRewardGold(Num, ok);
            },
            K_SDK::ADTYPE::A_Auto);
    };
}

// Called when the ad ends, by which time the box is closed, so a failure opens it again. A success
// pays, counts the ad and then updates the store, whose label reads the new balance.
void Window_CW::OnRewardGold(int Num, bool ok) {
    if (!ok) {
        if (Window_CW* box = OpenWindow()) box->ShowAdNotReady();
        return;
    }
    GoldMath::AddGold(Num);
    GoldMath::AddAdCount();
    if (auto* store = Existing<Window_Store>(WindowName::Window_Store)) {
        store->UpdateFreeGoldBtn();
        ShowGold(store->m_GoldCount.get());
    }
    FloatingReward(Num);
    GameAnalysis::VideoGetGold();
}

void Window_CW::ShowAppraiseConfirm(int Num) {
    OpenCWYesNo();
    SetTexts("", Replace(Text(TextID::ApriseContent), "[num]", Num));
    m_YesCallback = [Num] { AppraiseReward(Num); };
}

// OpenLike gives no result that is used here; the gold follows at once. The appraised flag is
// saved, and both offers in an existing store window are hidden.
void Window_CW::AppraiseReward(int Num) {
    AppConst::OpenLike();
    GoldMath::AddGold(Num);
    GameDataManager::SetIsAppraise(true);
    GameAnalysis::AppraiseGetGold();
    if (auto* store = Existing<Window_Store>(WindowName::Window_Store)) {
        ShowGold(store->m_GoldCount.get());
        if (store->m_AppraiseGo) store->m_AppraiseGo->SetActive(false);
        if (store->m_FreeAppraiseGo) store->m_FreeAppraiseGo->SetActive(false);
    }
    FloatingReward(Num);
}

// The gold is added as the dialog opens, not when its button is pressed, so each call pays. No
// action is stored, and the button only closes the box.
void Window_CW::ShowRewardGold(int Num) {
    OpenCWOk();
    SetTexts(Text(TextID::CongratulationTitle), Replace(Text(TextID::RewardGold), "[num]", Num));
    GoldMath::AddGold(Num);
    if (auto* store = Existing<Window_Store>(WindowName::Window_Store)) ShowGold(store->m_GoldCount.get());
}

void Window_CW::ShowAdEnough() {
    OpenCWOk();
    SetTexts("", Text(TextID::AdEnough));
}

void Window_CW::ShowAdNotReady() {
    OpenCWOk();
    SetTexts("", Text(TextID::AdNotReady));
}

void Window_CW::ShowConnectionFailed() {
    OpenCWOk();
    SetTexts(Text(TextID::ConnectionFailedTitle), Text(TextID::ConnectionFailedContent));
    // The wait for the connection is over, so the loading display is closed along with showing the
    // message.
    if (UIRoot* root = UIRoot::Instance->get()) root->CloseLoading(false);
}

// Both answers go back to the start and then run finishCallback; yes opens the like page before
// that. Each action holds its own copy of the callback, and only the one chosen runs.
void Window_CW::ShowCongratulation(std::function<void()> finishCallback) {
    OpenCWYesNo();
    SetTexts(Text(TextID::CongratulationTitle), Text(TextID::CongratulationContent));
    m_YesCallback = [finishCallback] {
        AppConst::OpenLike();
        if (GameManager* game = GameManager::Instance()) game->BackToStart();
        if (finishCallback) finishCallback();
    };
    m_CancelCallback = [finishCallback] {
        if (GameManager* game = GameManager::Instance()) game->BackToStart();
        if (finishCallback) finishCallback();
    };
}

void Window_CW::ShowDeleteSave(Window_Start* start) {
    OpenCWYesNo();
    SetTexts("", Text(TextID::DeleteSaveContent));
    // The start window may be gone by the time the player answers; the Ref is then empty and yes
    // does nothing.
    engine::Ref<Window_Start> target(start);
    m_YesCallback = [target] {
        if (target) target->DeleteSave();
    };
}

void Window_CW::ShowDeleteAll(Window_Start* start) {
    OpenCWYesNo();
    SetTexts("", LanguageManager::Instance()->GetText("1205"));
    // Held by Ref for the same reason as in ShowDeleteSave.
    engine::Ref<Window_Start> target(start);
    m_YesCallback = [target] {
        if (target) target->DeleteInfos();
    };
}

// Both actions are taken before one runs: an answered dialog acts once, and an action may open the
// box again with a dialog of its own.
void Window_CW::Btn_CWYes() {
    SoundManager::PlayButton();
    // Closed before the action runs: the action of ShowSkipConfirm may reopen the box, and closing
    // it afterwards would take the new dialog away.
    Close();
    auto callback = std::exchange(m_YesCallback, nullptr);
    m_CancelCallback = nullptr;
    if (callback) callback();
}

void Window_CW::Btn_CWCancel() {
    SoundManager::PlayButton();
    Close();
    // Only ShowCongratulation stores a cancel action; for the other dialogs this is null and
    // cancelling just closes the box.
    auto callback = std::exchange(m_CancelCallback, nullptr);
    m_YesCallback = nullptr;
    if (callback) callback();
}
