/*
 * Plays the ways of earning and spending gold in a started game: skips, confirm dialogs, the
 * store, rewarded adverts, the rating reward and the hint browser. A test writes save data, calls
 * Begin to enter a chapter and get the HUD, sets the gold, then taps buttons by path or calls
 * their handlers directly. Results are read from the gold total, the text of the shared dialog
 * box, window fields and the saved hint file. The dialog box is one window reused for each
 * question, so its text tells which outcome was reached. Settings that must hold from the start,
 * such as the price mode or an advert script, are put in place before Begin.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/input/TouchScript.h"
#include "foundation/core/BuildSetting.h"
#include "foundation/core/EventCenter.h"
#include "game/flow/AppConst.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SkipManager.h"
#include "game/flow/TipManager.h"
#include "game/missions/MissionManager.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_AlreadyBuyTip.h"
#include "game/windows/Window_CW.h"
#include "game/windows/Window_Common.h"
#include "game/windows/Window_Store.h"
#include "platform/ads/AdSdk.h"
#include "services/ads/AdManager.h"
#include "tests/game/GameWorld.h"
#include "tests/support/CasePrinter.h"

namespace {

using testing_support::operator<<;

using testing_support::GameWorld;

// Scene paths for Tap and Shown. Each ends in a slash so that a child's name can be appended
// directly.
const char* const kHud = "UIRoot/WindowDown/Window_Common/";
const char* const kBox = "UIRoot/WindowTop/Window_CW/Panel/";
const char* const kStore = "UIRoot/WindowMid/Window_Store/Panel/";
const char* const kBrowser = "UIRoot/WindowMid/Window_AlreadyBuyTip/Panel/";

// A network that is always ready and counts its shows; outcomes are sent by the test.
struct ReadyAd : AdBase {
    // Counts show requests, not rewards: showing pays nothing until a test sends the reward event.
    int shows = 0;
    bool IsRewardAdReady(K_SDK::ADTYPE) override { return true; }
    void ShowRewardAd(K_SDK::ADTYPE) override { ++shows; }
};

class GoldWindows : public GameWorld {
protected:
    // Starts in chapter 1 with the settings given (English).
    bool Begin(const std::string& extraKeys = "", const std::string& extraValues = "") {
        // Keys and values are parallel lists, so both extras must add the same number of entries,
        // in the same order. Each extra starts with a comma because it is pasted right after the
        // last built-in entry, for example ,"AdCount" with ,"5".
        WriteDataFile("Setting", SettingText(R"({"keys":["Mission0","Language","SaveInstallTime","Gold")" + extraKeys +
                                             R"(],"values":["1","2","1","0")" + extraValues + "]}"));
        // The chapter's opening chat, already seen, would cover the HUD.
        WriteDataFile("Mission1", SettingText(R"({"keys":["WatchChat1"],"values":["1"]})"));
        // The save files above have to be written before the game starts and the chapter is
        // entered. False means the start failed or there is no HUD, so callers wrap Begin in
        // ASSERT_TRUE before they use hud.
        if (!StartGame()) return false;
        GameManager::Instance()->StartMission(0);
        Step(2);
        hud = Window<Window_Common>(WindowName::Window_Common);
        return hud != nullptr;
    }
    // The override goes in before BuildSetting is reset, so settings read again after the reset
    // come from the new text. Free mode selects the second price column and also changes the
    // store's panels.
    void FreeMode(bool free) {
        engine::Resources::SetOverride("BuildSet", free ? R"({"priceMode":"free"})" : R"({"priceMode":"normal"})");
        Kestrel::Core::BuildSetting::ResetForTests();
    }
    // Looks the text up at the time of the call, so an expected value follows the language in use
    // at that moment.
    static std::string Text(const std::string& id) { return LanguageManager::Instance()->GetText(id); }
    // HasWindow is asked first, so a box that was never made gives null instead of being requested
    // from the fixture.
    Window_CW* Box() { return WindowManager::Instance()->HasWindow(WindowName::Window_CW) ? Window<Window_CW>(WindowName::Window_CW) : nullptr; }
    // The box object can outlive its closing, with its old text still in place. The open check
    // turns that case into "(closed)", so leftover text can't pass for a dialog on screen.
    std::string BoxContent() {
        Window_CW* box = Box();
        return box && IsOpen(WindowName::Window_CW) ? box->m_CWContent->text : "(closed)";
    }
    bool Shown(const std::string& path) {
        auto* g = engine::TouchScript::FindPath(path);
        // Activity is tested through the parents too, so a button inside a hidden panel counts as
        // not shown. A path that leads to nothing also gives false.
        return g && g->activeInHierarchy();
    }
    Window_Common* hud = nullptr;
};

// One skip attempt: the gold before and after, whether the puzzle opens, and whether the
// not-enough box appears. The row Pop1DrawLock costs 3, so 3 gold leaves 0, 10 leaves 7, and 2
// stays at 2.
struct SkipCase {
    const char* name;
    int gold;
    bool offerCallback;  // false: the skip was offered and then hidden (the puzzle opened another way)
    const char* id;
    int goldAfter;
    bool opened;
    bool notEnoughShown;
};
void CaseDetail(const SkipCase& c, std::ostream& os) { os << "gold " << c.gold << " to " << c.goldAfter; }

// GoldWindows is already a test fixture, so the parameter is added through WithParamInterface.
// TestWithParam would bring in a second testing::Test base.
class SkipPayment : public GoldWindows, public testing::WithParamInterface<SkipCase> {};

TEST_P(SkipPayment, PaysTheTablePriceAndOpensThePuzzle) {
    const SkipCase& c = GetParam();
    ASSERT_TRUE(Begin());
    GameDataManager::SetGold(c.gold);
    int opened = 0;
    // The callback hides the button itself, as a puzzle does once it is open.
    hud->ShowSkip(c.id, [&] {
        ++opened;
        hud->HideSkipBtn();
    });
    if (!c.offerCallback) hud->HideSkipBtn();
    // A skip with a price that is still on offer is tapped like a player would. In the other cases
    // the button is hidden, so its handler is called directly to prove that it neither charges nor
    // opens the puzzle.
    if (std::string(c.id) == "Pop1DrawLock" && c.offerCallback) {
        ASSERT_TRUE(Shown(std::string(kHud) + "SkipBtn"));
        EXPECT_EQ(hud->m_SkipNumText->text, "x3");
        ASSERT_TRUE(Tap(std::string(kHud) + "SkipBtn"));
    } else {
        EXPECT_FALSE(Shown(std::string(kHud) + "SkipBtn"));
        hud->Btn_Skip();
    }
    EXPECT_EQ(GameDataManager::Gold(), c.goldAfter);
    EXPECT_EQ(opened, c.opened ? 1 : 0);
    EXPECT_EQ(BoxContent(), c.notEnoughShown ? Text("111") : "(closed)");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SkipPayment,
    testing::Values(SkipCase{"ExactGoldLeavesNone", 3, true, "Pop1DrawLock", 0, true, false},
                    SkipCase{"MoreGold", 10, true, "Pop1DrawLock", 7, true, false},
                    SkipCase{"OneShort", 2, true, "Pop1DrawLock", 2, false, true},
                    SkipCase{"OpenedAnotherWay", 10, false, "Pop1DrawLock", 10, false, false},
                    SkipCase{"NoRowIsNotOffered", 10, true, "NoSuchSkip", 10, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoldWindows, OneSkipOfferIsPaidOnceAndTheHudKeepsItsIdAndPrice) {
    ASSERT_TRUE(Begin());
    GameDataManager::SetGold(10);
    int opened = 0;
    // M1Box costs 5 and the player has 10, so the second press could be afforded. Gold of 5 and
    // one callback show that the offer itself is used up, not that the money ran out.
    hud->ShowSkip("M1Box", [&] { ++opened; });  // a callback that leaves the button up
    hud->Btn_Skip();
    hud->Btn_Skip();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(GameDataManager::Gold(), 5);
    // Hiding takes the offer away but leaves the last ID and price readable on the HUD.
    hud->HideSkipBtn();
    EXPECT_EQ(hud->m_SkipID, "M1Box");
    EXPECT_EQ(hud->m_SkipNum, 5);
    FreeMode(true);
    hud->ShowSkip("M1Box", [] {});
    EXPECT_EQ(hud->m_SkipNumText->text, "x2") << "the free column";
}

TEST_F(GoldWindows, AFreeSkipIsOfferedAndCostsNothing) {
    ASSERT_TRUE(Begin());
    GameDataManager::SetGold(4);
    // A table row with price 0 must stay distinct from a missing row, which is not offered at all.
    SkipManager::Get()->ReadTable(R"({"skipConfig":[{"ID":"Gift","UseGold":0,"UseGold_Free":0,"Des":""}]})");
    int opened = 0;
    hud->ShowSkip("Gift", [&] { ++opened; });
    ASSERT_TRUE(Shown(std::string(kHud) + "SkipBtn")) << "a price of 0 is a price";
    EXPECT_EQ(hud->m_SkipNumText->text, "x0");
    ASSERT_TRUE(Tap(std::string(kHud) + "SkipBtn"));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(GameDataManager::Gold(), 4);

    // The given-price form: the id stays, the price is the one given.
    hud->ShowSkipBtn(2, [&] { ++opened; });
    EXPECT_EQ(hud->m_SkipNumText->text, "x2");
    EXPECT_EQ(hud->m_SkipID, "Gift");
    ASSERT_TRUE(Tap(std::string(kHud) + "SkipBtn"));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(GameDataManager::Gold(), 2);
    // A negative price means no offer: the button hides and the callback passed with it is never
    // run, so the count stays at 2.
    hud->ShowSkipBtn(-1, [&] { ++opened; });
    EXPECT_FALSE(Shown(std::string(kHud) + "SkipBtn"));
    hud->Btn_Skip();
    EXPECT_EQ(opened, 2);
}

TEST_F(GoldWindows, ChapterNameAndLabelsFollowTheLanguage) {
    ASSERT_TRUE(Begin());
    hud->RefreshName(2);
    EXPECT_EQ(hud->m_MissionNameText->text, Text("152"));
    EXPECT_EQ(hud->m_SkipText->text, Text("208"));
    GameDataManager::SetLanguage(3);
    // The order matters: the language number is stored, then its texts are loaded, then the HUD
    // rewrites its labels. RefreshLanguageText gets no chapter number, so the HUD has to remember
    // chapter 2 from RefreshName.
    LanguageManager::Instance()->GetLanguageInfo();
    hud->RefreshLanguageText();
    EXPECT_EQ(hud->m_MissionNameText->text, "Der Jahrmarkt");
    EXPECT_EQ(hud->m_SkipText->text, "Überspringen");
}

TEST_F(GoldWindows, TheTapEffectPlaysOnlyWhereNothingTakesTheTap) {
    ASSERT_TRUE(Begin());
    auto* effect = hud->m_ClickEffectTrans.get();
    ASSERT_NE(effect, nullptr);
    // The tween starts out complete, so an incomplete one after a tap can only mean that the tap
    // restarted it.
    EXPECT_TRUE(hud->m_ClickTweener.IsComplete()) << "starts finished, so invisible";
    engine::Vector2 empty{300, 300};
    ASSERT_EQ(engine::TouchScript::TopObjectAt(empty), nullptr) << "the fixture needs a spot without UI";
    TapAt(empty);
    EXPECT_FLOAT_EQ(effect->position().x, 300);
    EXPECT_FLOAT_EQ(effect->position().y, 300);
    EXPECT_FALSE(hud->m_ClickTweener.IsComplete()) << "restarted";
    StepSeconds(1);
    EXPECT_TRUE(hud->m_ClickTweener.IsComplete());

    engine::Vector2 onShop = ScreenPointOf(std::string(kHud) + "BtnShop");
    TapAt(onShop);
    EXPECT_TRUE(hud->m_ClickTweener.IsComplete()) << "a button took the tap";
    // The effect still sits at the earlier tap's position, so the tap on the shop button neither
    // played nor moved it.
    EXPECT_FLOAT_EQ(effect->position().x, 300);
    EXPECT_TRUE(IsOpen(WindowName::Window_Store));
}

TEST_F(GoldWindows, EachDialogReplacesTheActionsAndRunsThemAfterClosing) {
    ASSERT_TRUE(Begin());
    GameDataManager::SetGold(5);
    Window_CW* box = Window_CW::OpenWindow();
    ASSERT_NE(box, nullptr);
    int ran = 0;
    box->ShowUseGoldConfirm(2, [&] { ++ran; });
    // The second dialog takes over the box while the first is still unanswered. Pressing OK must
    // then run neither the first callback nor its payment, so the gold stays at 5.
    box->ShowAdEnough();
    EXPECT_EQ(box->m_CWContent->text, Text("107"));
    EXPECT_TRUE(box->m_CWOkGo->activeSelf());
    EXPECT_FALSE(box->m_CWYNGo->activeSelf());
    Step(2);
    ASSERT_TRUE(Tap(std::string(kBox) + "OkGo/BtnOk"));
    EXPECT_EQ(ran, 0) << "the first dialog's action was replaced";
    EXPECT_EQ(GameDataManager::Gold(), 5);

    // The caller's action runs before the gold is taken, once the box is closed.
    int goldSeen = -1;
    bool closedFirst = false;
    // The callback records what it sees: 5 gold, so the payment comes after it, and a closed box,
    // so it may open another dialog itself without having it closed again.
    Window_CW::OpenWindow()->ShowUseGoldConfirm(2, [&] {
        goldSeen = GameDataManager::Gold();
        closedFirst = !IsOpen(WindowName::Window_CW);
    });
    EXPECT_EQ(box->m_CWContent->text, "Spend 2 gold on a hint?");
    EXPECT_EQ(box->m_CWTitleText->text, "");
    ASSERT_TRUE(Tap(std::string(kBox) + "YesNoGo/BtnYes"));
    EXPECT_EQ(goldSeen, 5);
    EXPECT_TRUE(closedFirst);
    EXPECT_EQ(GameDataManager::Gold(), 3);
    // The 3 gold left would cover the price of 2 again, so an unchanged total proves that the
    // answered action is gone.
    box->Btn_CWYes();
    EXPECT_EQ(GameDataManager::Gold(), 3) << "an answered dialog acts once";

    // Too little gold: the not-enough box, and the caller's action never runs.
    ran = 0;
    // With 3 gold against a price of 4, the hint question is never asked: the box opens straight
    // on the not-enough message.
    Window_CW::OpenWindow()->ShowUseGoldConfirm(4, [&] { ++ran; });
    EXPECT_EQ(BoxContent(), Text("111"));
    EXPECT_EQ(box->m_CWOKText->text, Text("206"));
    ASSERT_TRUE(Tap(std::string(kBox) + "OkGo/BtnOk"));
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(IsOpen(WindowName::Window_Store)) << "the not-enough box leads to the store";

    // The skip question checks the gold again on yes and reopens the box from its action.
    Window_CW::OpenWindow()->ShowSkipConfirm(3, [&] { ++ran; });
    EXPECT_EQ(box->m_CWYesText->text, Text("208"));
    // The gold drops from 3 to 1 while the question is open, so a check made only on opening would
    // let the skip through. The new message must also survive the closing of the box it was asked
    // in.
    GameDataManager::SetGold(1);
    box->Btn_CWYes();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(BoxContent(), Text("111"));
}

TEST_F(GoldWindows, OpeningDialogsThatPayOrCloseTheLoadingCover) {
    ASSERT_TRUE(Begin());
    GameDataManager::SetGold(4);
    Window_CW::OpenWindow()->ShowRewardGold(3);
    EXPECT_EQ(GameDataManager::Gold(), 7) << "paid as it opens";
    EXPECT_EQ(Box()->m_CWTitleText->text, Text("114"));
    EXPECT_EQ(BoxContent(), "You got 3 gold!");

    // One below the largest 32-bit signed value. Adding 5 would overflow, so the total must stop
    // at 2147483647 instead of turning negative.
    GameDataManager::SetGold(2147483646);
    Window_CW::OpenWindow()->ShowRewardGold(5);
    EXPECT_EQ(GameDataManager::Gold(), 2147483647) << "gold saturates";

    (*UIRoot::Instance)->ShowLoading(true);
    Window_CW::OpenWindow()->ShowConnectionFailed();
    EXPECT_EQ(Box()->m_CWTitleText->text, Text("112"));
    // Read with no frame step after the dialog opens, so a fade in progress would fail here.
    EXPECT_FLOAT_EQ((*UIRoot::Instance)->m_LoadingBg->color.a, 0) << "the cover goes at once";
}

// A store visit for one set of saved values. Two limits apply to the advert count in normal mode:
// the button goes at 6, but the handler refuses only from 21. The finish flag counts by being
// present, so even "0" brings up the rating offer.
struct StoreCase {
    const char* name;
    const char* adCount;
    bool free;
    const char* mission1Finish;  // "" for absent
    const char* appraise;
    bool freeGoldButton, rating;
    bool refusesAdverts;
};
void CaseDetail(const StoreCase& c, std::ostream& os) { os << "ad count " << c.adCount; }

class StoreScreen : public GoldWindows, public testing::WithParamInterface<StoreCase> {};

TEST_P(StoreScreen, PanelsButtonsAndTheAdvertLimit) {
    const StoreCase& c = GetParam();
    FreeMode(c.free);
    std::string keys = R"(,"AdCount","Appraise")", values = std::string(",\"") + c.adCount + "\",\"" + c.appraise + "\"";
    // The key is added only when there is a value, so that the chapter can also be tested with no
    // finish entry at all.
    if (*c.mission1Finish) keys += R"(,"Mission1Finish")", values += std::string(",\"") + c.mission1Finish + "\"";
    ASSERT_TRUE(Begin(keys, values));
    auto* store = WindowManager::Instance()->OpenWindow<Window_Store>(WindowName::Window_Store);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->m_FreeGo->activeSelf(), c.free);
    EXPECT_EQ(store->m_GoldGo->activeSelf(), !c.free);
    EXPECT_EQ(store->m_FreeGoldBtn->activeSelf(), c.freeGoldButton);
    EXPECT_EQ(store->m_AppraiseGo->activeSelf(), c.rating);
    EXPECT_EQ(store->m_FreeAppraiseGo->activeSelf(), c.rating);
    EXPECT_EQ(store->m_TitleText->text, Text("121"));
    // Called directly because the button may be hidden. With 20 adverts there is no button but the
    // handler still asks, while 21 gets the limit message. In free mode even 40 is accepted.
    store->Btn_FreeGold();
    EXPECT_EQ(BoxContent(), c.refusesAdverts ? Text("107") : "Watch a short video to get 1 gold?");
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoreScreen,
    testing::Values(StoreCase{"Fresh", "0", false, "", "False", true, false, false},
                    StoreCase{"AfterChapterOne", "5", false, "True", "False", true, true, false},
                    StoreCase{"FinishFlagAnyText", "0", false, "0", "False", true, true, false},
                    StoreCase{"RatedAlready", "0", false, "True", "True", true, false, false},
                    StoreCase{"SixHidesTheButton", "6", false, "", "False", false, false, false},
                    StoreCase{"TwentyStillOffers", "20", false, "", "False", false, false, false},
                    StoreCase{"TwentyOneRefuses", "21", false, "", "False", false, false, true},
                    StoreCase{"FreeModeHasNoLimit", "40", true, "", "False", false, false, false},
                    StoreCase{"DamagedCount", "x", false, "", "False", true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoldWindows, ARewardedAdvertPaysOnceAndUpdatesTheOpenStore) {
    ASSERT_TRUE(Begin(R"(,"AdCount")", R"(,"5")"));
    // Shared with the advert controller, so the test can still read the number of shows after
    // registering it.
    auto ad = std::make_shared<ReadyAd>();
    AdManager::Instance()->AdCtr()->RegisterAd(K_SDK::ADTYPE::A_Admob, ad);
    auto* store = WindowManager::Instance()->OpenWindow<Window_Store>(WindowName::Window_Store);
    Step(2);
    ASSERT_TRUE(Tap(std::string(kStore) + "BtnFreeGold"));
    ASSERT_TRUE(Tap(std::string(kBox) + "YesNoGo/BtnYes"));
    ASSERT_EQ(ad->shows, 1);
    K_SDK::EventCenter::SendEvent(K_SDK::EventCenterName::RewardComplete);
    // The same completion is sent twice on purpose. Gold of 1 and a count that goes from 5 to 6
    // show that one shown advert pays once.
    K_SDK::EventCenter::SendEvent(K_SDK::EventCenterName::RewardComplete);
    K_SDK::EventCenter::SendEvent(K_SDK::EventCenterName::RewardClose);
    Step(2);
    EXPECT_EQ(GameDataManager::Gold(), 1);
    EXPECT_EQ(GameDataManager::AdCount(), 6);
    EXPECT_EQ(store->m_GoldCount->text, "1");
    EXPECT_FALSE(store->m_FreeGoldBtn->activeSelf()) << "the sixth advert hides the button while the store is open";
    EXPECT_EQ((*UIRoot::Instance)->m_FloatingText->text, "You got 1 gold!");

    // The HUD's free gold has no limit.
    hud->Btn_FreeGold();
    Box()->Btn_CWYes();
    K_SDK::EventCenter::SendEvent(K_SDK::EventCenterName::RewardComplete);
    Step(2);
    EXPECT_EQ(GameDataManager::Gold(), 2);
    EXPECT_EQ(ad->shows, 2);
}

TEST_F(GoldWindows, AnAdvertThatIsNotReadySaysSoAndPaysNothing) {
    platform::AdSdk::Script noFill;
    // Set before the game starts, so that no rewarded advert can be filled at any point of the
    // run.
    noFill.fill = false;
    platform::AdSdk::Get().SetScript(platform::AdSdk::AdKind::Rewarded, noFill);
    ASSERT_TRUE(Begin());
    hud->Btn_FreeGold();
    Box()->Btn_CWYes();
    Step(2);
    EXPECT_EQ(BoxContent(), Text("108"));
    EXPECT_EQ(GameDataManager::Gold(), 0);
    // The failed attempt must not use up any of the player's advert allowance either.
    EXPECT_EQ(GameDataManager::AdCount(), 0);
}

TEST_F(GoldWindows, TheRatingRewardIsTakenOnce) {
    std::vector<std::string> opened;
    // Collects the address instead of opening a browser, so the test can compare it with the
    // game's own link.
    engine::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    // The rating offer appears only after chapter 1 is finished, so the flag is part of the save.
    ASSERT_TRUE(Begin(R"(,"Mission1Finish")", R"(,"True")"));
    auto* store = WindowManager::Instance()->OpenWindow<Window_Store>(WindowName::Window_Store);
    Step(2);
    ASSERT_TRUE(Tap(std::string(kStore) + "GoldGo/BtnAppraise"));
    EXPECT_EQ(BoxContent(), "Rate the game and get 1 gold!");
    ASSERT_TRUE(Tap(std::string(kBox) + "YesNoGo/BtnYes"));
    EXPECT_EQ(opened, std::vector<std::string>{AppConst::LikeUrl()});
    EXPECT_EQ(GameDataManager::Gold(), 1);
    EXPECT_TRUE(GameDataManager::IsAppraise());
    EXPECT_EQ(store->m_GoldCount->text, "1");
    EXPECT_FALSE(store->m_AppraiseGo->activeSelf());
    // Opening the window again works out its buttons afresh, so this shows that the reward is
    // remembered beyond the moment it was taken.
    store->Close();
    store->Open();
    EXPECT_FALSE(store->m_AppraiseGo->activeSelf());
}

// The hint browser over the shipped chapter-1 hints: 1_1 (2 gold, used up by "GetM1Knife"),
// 1_2 (3 gold), 1_3 (3 gold, 2 free), then later steps' hints.
class HintBrowser : public GoldWindows {
protected:
    // Goes through the HUD's help button, as a player would, after two frames for the layout to
    // settle. Null means that the tap did not reach the button.
    Window_AlreadyBuyTip* OpenBrowser() {
        Step(2);
        if (!Tap(std::string(kHud) + "BtnHelp")) return nullptr;
        return Window<Window_AlreadyBuyTip>(WindowName::Window_AlreadyBuyTip);
    }
    std::string TipsFile() { return DataFile("GameTips"); }
    // Sets the condition flags of chapter 1's hints from "1_<from>" on, so those count as used up.
    static void UseUpHints(int from) {
        for (int i = from;; ++i) {
            const TipsInfo* tip = TipManager::Get()->GetTipInfoByID("1_" + std::to_string(i));
            if (!tip) break;
            std::stringstream flags(tip->Condition);
            for (std::string flag; std::getline(flags, flag, ',');) GameDataManager::SaveOperationData(flag);
        }
    }
};

TEST_F(HintBrowser, FirstPurchaseThenBuyingFromTheBrowserUntilNothingIsOffered) {
    ASSERT_TRUE(Begin());
    // Leaves exactly three hints on offer. Their prices of 2, 3 and 3 add up to the 8 gold given
    // below, so the total passes through 6 and 3 to 0.
    UseUpHints(4);
    GameDataManager::SetGold(8);
    auto* tips = OpenBrowser();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->m_MissionId, 1);
    EXPECT_EQ(tips->m_TitleText->text, Text("126"));
    EXPECT_EQ(tips->m_TotalGoldText->text, "8");
    ASSERT_TRUE(Shown(std::string(kBrowser) + "FirstBuyPanel"));
    EXPECT_FALSE(Shown(std::string(kBrowser) + "TipsPanel"));
    EXPECT_EQ(tips->firstCcontentText->text, "Spend 2 gold on a hint?");

    ASSERT_TRUE(Tap(std::string(kBrowser) + "FirstBuyPanel/BtnBuy"));
    EXPECT_EQ(GameDataManager::Gold(), 6);
    // The saved list starts with the UTF-8 byte order mark, and the bytes are part of the
    // comparison.
    EXPECT_EQ(TipsFile(), "\xEF\xBB\xBF{\"target\":[\"1_1\"]}");
    ASSERT_TRUE(Shown(std::string(kBrowser) + "TipsPanel"));
    EXPECT_EQ(tips->m_PicName->text, "1_1");
    EXPECT_EQ(tips->m_TipText->text, TipManager::Get()->GetTipWord("1_1"));
    EXPECT_FALSE(tips->m_TipText->text.empty());
    // The fitter takes the picture's own proportions, 480 by 300, which is 1.6.
    EXPECT_FLOAT_EQ(tips->m_AspectRatioFitter->aspectRatio, 480.f / 300.f);
    EXPECT_FALSE(tips->m_BtnPreImage->activeSelf());
    EXPECT_TRUE(tips->m_BtnNextImage->activeSelf());
    // The buy mark on the next button means that the following hint is not owned yet, and the
    // price beside it is the one the tap will charge.
    EXPECT_TRUE(tips->m_NextBuyImage->activeSelf());
    EXPECT_EQ(tips->m_NextTipGold->text, "x3");

    ASSERT_TRUE(Tap(std::string(kBrowser) + "TipsPanel/BtnNext"));  // buys 1_2 with no question
    EXPECT_EQ(GameDataManager::Gold(), 3);
    EXPECT_EQ(tips->m_PicName->text, "1_2");
    EXPECT_TRUE(tips->m_BtnPreImage->activeSelf());
    EXPECT_EQ(tips->m_NextTipGold->text, "x3");

    ASSERT_TRUE(Tap(std::string(kBrowser) + "TipsPanel/BtnNext"));  // the last offered hint
    EXPECT_EQ(GameDataManager::Gold(), 0);
    EXPECT_EQ(tips->nowMisAreadyBuyTipIDs, (std::vector<std::string>{"1_1", "1_2", "1_3"}));
    EXPECT_EQ(tips->m_PicName->text, "1_3");
    EXPECT_FALSE(tips->m_BtnNextImage->activeSelf());
    EXPECT_FALSE(tips->m_NextBuyImage->activeSelf());
    EXPECT_EQ(tips->m_NextTipGold->text, "");
    EXPECT_EQ(TipsFile(), "\xEF\xBB\xBF{\"target\":[\"1_1\",\"1_2\",\"1_3\"]}");

    // Going back to an owned hint is free. The next button returns because 1_3 follows, but
    // without the buy mark, since 1_3 is already owned.
    tips->OnBtnPreTouch();
    EXPECT_EQ(tips->m_PicName->text, "1_2");
    EXPECT_TRUE(tips->m_BtnNextImage->activeSelf());
    EXPECT_FALSE(tips->m_NextBuyImage->activeSelf());
}

struct ShortCase {
    const char* name;
    int gold;
};
void CaseDetail(const ShortCase& c, std::ostream& os) { os << "gold " << c.gold; }

class HintBrowserShortOfGold : public HintBrowser, public testing::WithParamInterface<ShortCase> {};

// The first hint costs 2, so both 1 and 0 gold fall short. The browser has to close before the
// not-enough box is all the player sees, and no hint file may be written for a purchase that
// failed.
TEST_P(HintBrowserShortOfGold, FirstPurchaseOpensTheNotEnoughBoxAndCloses) {
    FreeMode(false);
    ASSERT_TRUE(Begin());
    GameDataManager::SetGold(GetParam().gold);
    auto* tips = OpenBrowser();
    ASSERT_NE(tips, nullptr);
    tips->Btn_FirstPanelBuyTip();
    EXPECT_FALSE(IsOpen(WindowName::Window_AlreadyBuyTip));
    EXPECT_EQ(BoxContent(), Text("111"));
    EXPECT_EQ(GameDataManager::Gold(), GetParam().gold);
    EXPECT_FALSE(DataFileExists("GameTips"));
}

INSTANTIATE_TEST_SUITE_P(Table, HintBrowserShortOfGold, testing::Values(ShortCase{"OneShort", 1}, ShortCase{"None", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HintBrowser, OpensOnTheFirstHintNotUsedUpAndBuysAtFreePrices) {
    FreeMode(true);
    // The IDs are saved in reverse order. The browser still puts 1_1 before 1_2, as the index of 1
    // and the active back button below show.
    WriteDataFile("GameTips", "\xEF\xBB\xBF{\"target\":[\"1_2\",\"1_1\"]}");
    ASSERT_TRUE(Begin());
    GameDataManager::SaveOperationData("GetM1Knife");
    GameDataManager::SetGold(1);
    auto* tips = OpenBrowser();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->m_PicName->text, "1_2") << "1_1 is used up";
    EXPECT_EQ(tips->nowIndex, 1);
    EXPECT_TRUE(tips->m_BtnPreImage->activeSelf());
    EXPECT_EQ(tips->m_NextTipGold->text, "x2") << "1_3 in the free column";
    // The next hint is not owned, so this is an attempt to buy. With 1 gold against a price of 2
    // it fails, closes the browser and leaves the gold alone.
    tips->OnBtnNextTouch();
    EXPECT_FALSE(IsOpen(WindowName::Window_AlreadyBuyTip)) << "1 gold does not buy 2";
    EXPECT_EQ(BoxContent(), Text("111"));
    EXPECT_EQ(GameDataManager::Gold(), 1);
}

TEST_F(HintBrowser, AChapterWithEveryHintUsedUpOffersNothing) {
    ASSERT_TRUE(Begin());
    // Starting from 1 uses up the whole chapter, so there is neither a first hint to sell nor an
    // owned one to show. The window still opens, with both panels hidden and the gold total filled
    // in.
    UseUpHints(1);
    auto* tips = OpenBrowser();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(IsOpen(WindowName::Window_AlreadyBuyTip));
    EXPECT_FALSE(Shown(std::string(kBrowser) + "FirstBuyPanel"));
    EXPECT_FALSE(Shown(std::string(kBrowser) + "TipsPanel"));
    EXPECT_EQ(tips->m_TotalGoldText->text, "0");
}

// Every gold payment at the edges of its price: one over, exactly the price, one short and none.
enum class Payment { HintDialog, SkipDialog, HudSkip, FirstHint, NextHint };
// The price must agree with the game's tables for the HUD skip and the two hint payments, which
// look it up themselves. Only the two dialogs are given this number.
struct PaymentCase {
    const char* name;
    Payment payment;
    int price;
    int overPrice;  // the gold given is the price plus this
};
void CaseDetail(const PaymentCase& c, std::ostream& os) { os << "price " << c.price << ", gold " << c.price + c.overPrice; }

class GoldPayments : public HintBrowser, public testing::WithParamInterface<PaymentCase> {
protected:
    // Makes the payment; true when the thing paid for was given.
    bool Pay(Payment payment) {
        int given = 0;
        switch (payment) {
            case Payment::HintDialog:
                Window_CW::OpenWindow()->ShowUseGoldConfirm(GetParam().price, [&] { ++given; });
                // When gold is short, this dialog opens on the not-enough message and has no yes
                // button to tap. The skip dialog below asks in either case and checks the gold on
                // yes, so its tap is unconditional.
                if (Box()->m_CWYNGo->activeSelf()) {
                    EXPECT_TRUE(Tap(std::string(kBox) + "YesNoGo/BtnYes"));
                }
                // Comparing with exactly 1 also makes a callback that ran twice count as a
                // failure.
                return given == 1;
            case Payment::SkipDialog:
                Window_CW::OpenWindow()->ShowSkipConfirm(GetParam().price, [&] { ++given; });
                EXPECT_TRUE(Tap(std::string(kBox) + "YesNoGo/BtnYes"));
                return given == 1;
            case Payment::HudSkip:
                hud->ShowSkip("M1Box", [&] { ++given; });
                EXPECT_TRUE(Tap(std::string(kHud) + "SkipBtn"));
                return given == 1;
            case Payment::FirstHint: {
                auto* tips = OpenBrowser();
                if (!tips) return false;
                tips->Btn_FirstPanelBuyTip();
                // No hint file exists before the first purchase, so its presence is checked before
                // it is read.
                return DataFileExists("GameTips") && TipsFile().find("1_1") != std::string::npos;
            }
            case Payment::NextHint: {
                auto* tips = OpenBrowser();
                if (!tips) return false;
                tips->OnBtnNextTouch();
                // The test has already written a file that owns 1_1, so only the appearance of 1_2
                // proves the purchase.
                return TipsFile().find("1_2") != std::string::npos;
            }
        }
        return false;
    }
};

TEST_P(GoldPayments, PayExactlyWhenTheGoldCoversThePrice) {
    const PaymentCase& c = GetParam();
    // The prices in the table are from the normal column. In free mode M1Box would cost 2 instead
    // of 5 and the edges would be in the wrong place.
    FreeMode(false);
    // Owning 1_1 makes the browser open on that hint, so that the next button offers 1_2 for 3
    // gold.
    if (c.payment == Payment::NextHint) WriteDataFile("GameTips", "\xEF\xBB\xBF{\"target\":[\"1_1\"]}");
    ASSERT_TRUE(Begin());
    const int gold = c.price + c.overPrice;
    GameDataManager::SetGold(gold);
    const bool covered = gold >= c.price;
    EXPECT_EQ(Pay(c.payment), covered);
    // Short payments must leave the gold untouched, not take what there is. At a price of 4,
    // starting with 5, 4, 3 and 0 gold ends with 1, 0, 3 and 0.
    EXPECT_EQ(GameDataManager::Gold(), covered ? gold - c.price : gold);
    // Compares two truth values, so it fails both when the box is missing after a short payment
    // and when it appears after one that was covered.
    EXPECT_EQ(BoxContent() == Text("111"), !covered) << "the not-enough box, only when short";
}

INSTANTIATE_TEST_SUITE_P(
    Table, GoldPayments,
    testing::Values(PaymentCase{"HintDialogOver", Payment::HintDialog, 4, 1},
                    PaymentCase{"HintDialogExact", Payment::HintDialog, 4, 0},
                    PaymentCase{"HintDialogShort", Payment::HintDialog, 4, -1},
                    PaymentCase{"HintDialogNone", Payment::HintDialog, 4, -4},
                    PaymentCase{"SkipDialogOver", Payment::SkipDialog, 4, 1},
                    PaymentCase{"SkipDialogExact", Payment::SkipDialog, 4, 0},
                    PaymentCase{"SkipDialogShort", Payment::SkipDialog, 4, -1},
                    PaymentCase{"SkipDialogNone", Payment::SkipDialog, 4, -4},
                    PaymentCase{"HudSkipOver", Payment::HudSkip, 5, 1},
                    PaymentCase{"HudSkipExact", Payment::HudSkip, 5, 0},
                    PaymentCase{"HudSkipShort", Payment::HudSkip, 5, -1},
                    PaymentCase{"HudSkipNone", Payment::HudSkip, 5, -5},
                    PaymentCase{"FirstHintOver", Payment::FirstHint, 2, 1},
                    PaymentCase{"FirstHintExact", Payment::FirstHint, 2, 0},
                    PaymentCase{"FirstHintShort", Payment::FirstHint, 2, -1},
                    PaymentCase{"FirstHintNone", Payment::FirstHint, 2, -2},
                    PaymentCase{"NextHintOver", Payment::NextHint, 3, 1},
                    PaymentCase{"NextHintExact", Payment::NextHint, 3, 0},
                    PaymentCase{"NextHintShort", Payment::NextHint, 3, -1},
                    PaymentCase{"NextHintNone", Payment::NextHint, 3, -3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
