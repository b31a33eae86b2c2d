/*
 * Plays pop-ups, locks, bag close-ups and the HUD's skip offer through taps and direct calls, then
 * checks saved flags, bag contents, scene images and the pop-up stack. The fixture opens the test
 * chapter, picks out its two locks and waits until the loading cover is gone. Some effects, such
 * as a solved lock's close or a waiting skip offer, arrive a frame after their cause, so tests
 * step frames between acting and checking. Later groups cover the chapter switch, taps during the
 * opening animation, and the room's close button under a pop-up.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/FileIO.h"
#include "engine/core/Time.h"
#include "engine/input/TouchScript.h"
#include "engine/ui/Button.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/missions/PanelBase.h"
#include "game/puzzles/components/ComponentLockChat.h"
#include "game/puzzles/components/ComponentSkip.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_Bag.h"
#include "game/windows/Window_Common.h"
#include "tests/game/missions/MissionWorld.h"

namespace {

using testing_support::MissionWorld;
using testing_support::TestLock;
using testing_support::TestMission;

const std::string kRoom = "UIRoot/MissionPanel/Mission1/";
// Pop-ups hang under this layer once opened and stay there after closing, so these paths still
// find the images of a closed one.
const std::string kPops = "UIRoot/PopCloseMask/PopScale/PopPanel/";

class PopAndLockTest : public MissionWorld {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so tests can use the chapter and
    // both locks without checking them again.
    void SetUp() override {
        MissionWorld::SetUp();
        chapter = OpenTestMission();
        ASSERT_NE(chapter, nullptr);
        box = dynamic_cast<TestLock*>(chapter->m_Pops[1].get());
        shelf = dynamic_cast<TestLock*>(chapter->m_Pops[2].get());
        ASSERT_TRUE(box && shelf);
        StepSeconds(2.5);  // the loading cover has faded
    }
    Window_Common* Hud() { return WindowManager::Instance()->GetWindow<Window_Common>(WindowName::Window_Common); }
    // Gives null when the path leads nowhere or to an object without an Image.
    engine::Image* ImageAt(const std::string& path) {
        auto* g = engine::TouchScript::FindPath(path);
        return g ? g->GetComponent<engine::Image>() : nullptr;
    }
    bool IsShown(PopBase* pop) { return pop->gameObject()->activeSelf(); }
    // Plain pointers into the scene, which do not keep it alive. After the manager is cleared they
    // must be fetched again before use.
    TestMission* chapter = nullptr;
    TestLock* box = nullptr;
    TestLock* shelf = nullptr;
};

TEST_F(PopAndLockTest, FirstOpeningSavesThePopUpsFlagOnce) {
    const std::string file = dataDir() + "/" + *GameDataManager::m_MissionFileName;
    ASSERT_TRUE(Tap(kRoom + "BoxTrigger"));
    EXPECT_TRUE(GameDataManager::GetOpreationData("PopBox"));
    ASSERT_TRUE(engine::FileExists(file));
    ASSERT_TRUE(Tap(kPops + "PopBox/Close"));
    EXPECT_FALSE(IsShown(chapter->m_Pops[0].get()));
    // Queued writes have to finish before the file is removed; one landing later would recreate it
    // and look like a second save.
    engine::FlushFileWrites();
    std::filesystem::remove(file);
    ASSERT_TRUE(Tap(kRoom + "BoxTrigger"));
    EXPECT_TRUE(IsShown(chapter->m_Pops[0].get()));
    EXPECT_FALSE(engine::FileExists(file)) << "a second opening writes nothing";
}

// Solving by taps: every step of the opening, then the pop-up closes one frame later.
TEST_F(PopAndLockTest, SolvingTheLockRunsTheOpeningStepsAndClosesAFrameLater) {
    // Two copies, so that removing one key can be told from removing all of them.
    GiveItem("Key", false);
    GiveItem("Key", false);
    ASSERT_TRUE(Tap(kRoom + "LockTrigger"));
    EXPECT_EQ(Hud()->m_SkipID, "BoxSkip");
    ASSERT_TRUE(Hud()->m_SkipCallBack);
    ASSERT_TRUE(Tap(kPops + "LockBox/Dial0"));
    // The triggers must be tapped in index order, so Dial0 alone is not enough and the tap on
    // Dial1 completes the lock.
    EXPECT_FALSE(box->m_LockOpend);
    ASSERT_TRUE(Tap(kPops + "LockBox/Dial1"));
    ASSERT_TRUE(box->m_LockOpend);
    EXPECT_TRUE(GameDataManager::GetOpreationData("BoxOpen"));
    EXPECT_TRUE(Bag()->HasItem("Key")) << "one copy removed, one left";
    EXPECT_FALSE(ImageAt(kPops + "LockBox/Dial0")->raycastTarget);
    EXPECT_FALSE(ImageAt(kPops + "LockBox/Dial1")->raycastTarget);
    EXPECT_FLOAT_EQ(ImageAt(kPops + "LockBox/Glow")->color.a, 1);
    EXPECT_FLOAT_EQ(ImageAt(kPops + "LockBox/Shadow")->color.a, 0);
    EXPECT_TRUE(ImageAt(kPops + "LockBox/Coin")->raycastTarget);
    EXPECT_FALSE(ImageAt(kPops + "LockBox/Shadow")->raycastTarget);
    EXPECT_FALSE(Hud()->m_SkipCallBack) << "the skip button is hidden";
    // The tap frame has ended; the close comes with the next one.
    EXPECT_TRUE(IsShown(box));
    Step(1);
    EXPECT_FALSE(IsShown(box));
    // Unlike Glow and Shadow, which are read right after the tap, BoxLid and Coin are given 1.1
    // seconds to change. Coin reaches full alpha although its pop-up has already closed.
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(ImageAt(kRoom + "BoxLid")->color.a, 0);
    EXPECT_FLOAT_EQ(ImageAt(kPops + "LockBox/Coin")->color.a, 1);
}

// A second opening (skip paid in the same frame, chapter code) removes nothing more and closes
// nothing underneath.
TEST_F(PopAndLockTest, ALockOpensOnce) {
    GiveItem("Key", false);
    GiveItem("Key", false);
    missions->OpenPop(chapter->m_Pops[0].get());
    missions->OpenPop(box);
    box->LockOpen();
    box->LockOpen();
    // The paid skip is a third way in during the same frame, before the delayed close has run. Any
    // repeated opening would take the second key.
    Hud()->Btn_Skip();
    EXPECT_TRUE(Bag()->HasItem("Key"));
    // Leaves room for more than one delayed close; a second one would take PopBox off the stack.
    Step(3);
    EXPECT_FALSE(IsShown(box));
    EXPECT_TRUE(IsShown(chapter->m_Pops[0].get())) << "the pop-up underneath stays";
    EXPECT_EQ(missions->m_OpenedPops.size(), 1u);
}

// The delayed close belongs to the lock's own pop-up.
TEST_F(PopAndLockTest, TheDelayedCloseLeavesAPopUpOpenedOnTopOfTheLock) {
    missions->OpenPop(box);
    box->LockOpen();
    // Opened in the frame of the solving, so PopBox is on top when the delayed close falls due.
    missions->OpenPop(chapter->m_Pops[0].get());
    Step(2);
    EXPECT_TRUE(IsShown(chapter->m_Pops[0].get()));
    // Both stay on the stack: the delayed close does not fall on whatever is on top.
    EXPECT_EQ(missions->m_OpenedPops.size(), 2u);
}

TEST_F(PopAndLockTest, PayingTheSkipOpensTheLockLikeSolvingIt) {
    GiveItem("Key", false);
    ASSERT_TRUE(Tap(kRoom + "LockTrigger"));
    // Calls the button's handler directly. Flag, key, skip offer and delayed close must then match
    // the solved case.
    Hud()->Btn_Skip();
    EXPECT_TRUE(box->m_LockOpend);
    EXPECT_TRUE(GameDataManager::GetOpreationData("BoxOpen"));
    EXPECT_FALSE(Bag()->HasItem("Key"));
    EXPECT_FALSE(Hud()->m_SkipCallBack);
    Step(1);
    EXPECT_FALSE(IsShown(box));
}

TEST_F(PopAndLockTest, ALockFoundOpenShowsItsSolvedStateAndTakesNoTaps) {
    missions->CloseMissionNow();
    missions->ClearAll();
    Step(1);  // the old scene goes at the end of the frame
    // Saved before the chapter is rebuilt, because the lock takes its open state while the chapter
    // is being set up.
    GameDataManager::SaveOperationData("BoxOpen");
    chapter = OpenTestMission();
    box = dynamic_cast<TestLock*>(chapter->m_Pops[1].get());
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->m_LockOpend);
    // Already transparent with no time stepped: a restored lock shows its end state at once, where
    // a solved one is given time to fade.
    EXPECT_FLOAT_EQ(ImageAt(kRoom + "BoxLid")->color.a, 0);
    missions->OpenPop(box);
    for (auto& trigger : box->m_Triggers) {
        EXPECT_FALSE(trigger->raycastTarget);
        // Invoking the click directly goes round the raycast flag, so an empty tap list proves
        // that no handler is attached, not merely that touches are blocked.
        trigger->GetComponent<engine::Button>()->onClick.Invoke();
    }
    EXPECT_TRUE(box->m_Taps.empty()) << "no trigger was bound";
    EXPECT_FALSE(Hud()->m_SkipCallBack) << "no skip for an open lock";
    auto* watchers = box->gameObject()->FindChild("Watchers");
    EXPECT_FALSE(watchers->GetComponent<ComponentSkip>()->enabled());
    EXPECT_FALSE(watchers->GetComponent<ComponentLockChat>()->enabled());
}

// The shelf's skip needs the flag "PopBox" first.
TEST_F(PopAndLockTest, TheSkipOfferWaitsForItsPreFlag) {
    bool other = false;
    SetSkipPrices({{"Other", 3}, {"ShelfSkip", 5}});
    // Puts a foreign offer on the HUD first, so the test can see whether the waiting shelf
    // overwrites or clears it.
    Hud()->ShowSkip("Other", [&] { other = true; });
    missions->OpenPop(shelf);
    Step(2);
    EXPECT_EQ(Hud()->m_SkipID, "Other");
    missions->ClosePop();
    ASSERT_TRUE(Hud()->m_SkipCallBack) << "closing before the flag leaves the HUD as it was";

    missions->OpenPop(shelf);
    Step(1);
    // The flag arrives while the pop-up is already open; the offer must appear one frame later
    // without reopening it.
    GameDataManager::SaveOperationData("PopBox");
    Step(1);
    EXPECT_EQ(Hud()->m_SkipID, "ShelfSkip");
    Hud()->Btn_Skip();
    EXPECT_TRUE(shelf->m_LockOpend);
    // Paying ran the shelf's callback and not the replaced one.
    EXPECT_FALSE(other);
}

// Opened while the offer waited for its pre-flag: when the flag comes, nothing is offered.
TEST_F(PopAndLockTest, ALockOpenedWhileTheOfferWaitsIsNotOffered) {
    SetSkipPrices({{"ShelfSkip", 5}});
    missions->OpenPop(shelf);
    Step(1);
    // Opens the lock while its offer is still waiting, so the wait has to end or check the lock
    // again once the flag is there.
    shelf->LockOpen();
    EXPECT_FALSE(Hud()->m_SkipCallBack);
    GameDataManager::SaveOperationData("PopBox");
    Step(2);
    EXPECT_FALSE(Hud()->m_SkipCallBack) << "no skip for an open lock";
    EXPECT_NE(Hud()->m_SkipID, "ShelfSkip");
}

TEST_F(PopAndLockTest, ClosingTheLockWithTheSkipOfferedHidesIt) {
    missions->OpenPop(box);
    ASSERT_TRUE(Hud()->m_SkipCallBack);
    // Here the lock owns the offer on show, so closing removes it; a lock still waiting for its
    // flag leaves the HUD alone.
    missions->ClosePop();
    EXPECT_FALSE(Hud()->m_SkipCallBack);
}

// A missing skip row reads as a price of -1 and is never offered; a price of 0 is a free skip.
TEST_F(PopAndLockTest, OnlyASkipWithATableRowIsOffered) {
    for (int price : {-1, 0, 5}) {
        // Clears the previous round's offer, so a callback found below belongs to the current
        // price.
        Hud()->HideSkipBtn();
        // For -1 the table is emptied and no row is written, which is how a missing row arises; 0
        // and 5 get real rows and must both be offered.
        if (price < 0) SetSkipPrices({});
        else SetSkipPrices({{"BoxSkip", price}});
        missions->OpenPop(box);
        EXPECT_EQ(static_cast<bool>(Hud()->m_SkipCallBack), price >= 0) << price;
        missions->ClosePop();
    }
}

TEST_F(PopAndLockTest, TheChatStartsTheFrameAfterTheLockOpens) {
    missions->OpenPop(box);
    auto* chat = box->gameObject()->FindChild("Watchers")->GetComponent<ComponentLockChat>();
    Step(2);
    EXPECT_TRUE(chat->enabled()) << "waits while the lock is closed";
    box->LockOpen();
    // Opening the lock does not start the chat within the same call; its turn comes in the next
    // frame.
    EXPECT_TRUE(chat->enabled());
    Step(1);
    EXPECT_FALSE(chat->enabled()) << "started and done";
}

}  // namespace

namespace {

// Operations {none, all done, one not done} -> the item stays and the close-up is kept, or both go.
TEST_F(PopAndLockTest, ClosingABagCloseUpUsesTheItemUpOnlyWhenEveryOperationIsDone) {
    struct Case {
        const char* item;
        std::vector<const char*> done;
        bool deleted;
    };
    // Note has no operations and stays. Jar needs both JarLid and JarLabel: with the lid alone it
    // stays, with both it goes. Flags outlive a round, so the half-done case has to come before
    // the finished one.
    for (const Case& c : {Case{"Note", {}, false}, Case{"Jar", {"JarLid"}, false}, Case{"Jar", {"JarLid", "JarLabel"}, true}}) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.done.size()));
        Bag()->Clear();
        GiveItem(c.item, true);
        missions->OpenBagPop(c.item);
        // Held across the close because it reads as false once its object is destroyed, which the
        // last check relies on.
        engine::Ref<BagPopBase> pop = missions->m_BagPopDic.at(c.item);
        ASSERT_TRUE(pop);
        EXPECT_EQ(pop->m_BagItemName, c.item);
        EXPECT_EQ(pop->gameObject()->parent(), missions->m_PopPanel->gameObject());
        EXPECT_TRUE(pop->gameObject()->activeSelf());
        for (const char* key : c.done) GameDataManager::SaveOperationData(key);
        missions->ClosePop();
        EXPECT_EQ(Bag()->HasItem(c.item), !c.deleted);
        EXPECT_EQ(missions->m_BagPopDic.count(c.item), c.deleted ? 0u : 1u);
        // The dictionary entry goes at the close itself, but the object lives on until the frame
        // ends.
        Step(1);
        EXPECT_EQ(static_cast<bool>(pop), !c.deleted) << "a used-up close-up is destroyed";
    }
}

}  // namespace

namespace {

// What closing the old chapter writes (a used-up close-up) lands in the old chapter's bag file.
TEST_F(PopAndLockTest, GoToWritesTheOldChaptersClosingIntoItsOwnFiles) {
    GiveItem("Jar", true);
    missions->OpenBagPop("Jar");
    // With both operations done, closing the Jar close-up will use the item up, which gives the
    // chapter switch something to write.
    GameDataManager::SaveOperationData("JarLid");
    GameDataManager::SaveOperationData("JarLabel");
    ASSERT_NE(DataFile("Mission1Bag").find("Jar"), std::string::npos);
    // The old chapter must be closed while its file names are still current. With the names
    // switched first, the removal would go to Mission2's bag file and Jar would stay in
    // Mission1's.
    GameManager::Instance()->GoTo(1, true);
    EXPECT_EQ(DataFile("Mission1Bag").find("Jar"), std::string::npos);
    EXPECT_EQ(*GameDataManager::m_MissionFileName, "Mission2");
    // The old chapter's flags must not be carried into the new chapter's file.
    EXPECT_EQ(DataFile("Mission2").find("JarLid"), std::string::npos);
    EXPECT_EQ(testing_support::OpenMissionIndex(), 1);
}

}  // namespace

namespace {

// Taps while the pop-up layer scales in land where the controls come to rest, and the backdrop
// closes nothing until the layer is open.
struct OpeningTapCase {
    const char* name;
    // Frames stepped between the opening and the tap.
    int framesAfterOpening;
    // Whether the layer's scale is still below 1 at that moment; the test asserts this before it
    // taps.
    bool stillOpening;
};

class PopOpeningTap : public PopAndLockTest, public ::testing::WithParamInterface<OpeningTapCase> {
protected:
    // The screen points of a dial near the lock's edge and of the backdrop just outside its frame, with
    // the layer at rest; then the lock is closed again.
    void MeasureAtRest(engine::Vector2& dial, engine::Vector2& backdrop) {
        missions->OpenPop(box);
        // Half a second lets the scaling finish, so both points are taken at full size.
        StepSeconds(0.5);
        dial = ScreenPointOf(kPops + "LockBox/Dial0") + engine::Vector2{-40, 0};
        auto* rt = engine::RectTransform::Of(box->gameObject());
        // The right edge is x plus width, and the point lies 70 further out. A rect from -250 with
        // width 500 gives x = 320.
        backdrop = rt->LocalPointToScreenPoint({rt->rect().x + rt->rect().width + 70, 0});
        missions->ClosePop();
        Step(2);
        // gtest's fatal assertions need a function returning void, so the two points are handed
        // back through references.
        ASSERT_FALSE(IsShown(box));
    }
};

// gtest finds this by argument-dependent lookup and prints the case's name in failures where it
// would otherwise dump the struct's bytes. It has to stay in the struct's namespace.
void PrintTo(const OpeningTapCase& c, std::ostream* os) { *os << c.name; }

TEST_P(PopOpeningTap, ATapGoesToTheRestingControlAndTheBackdropWaits) {
    const OpeningTapCase& c = GetParam();
    engine::Vector2 dial, backdrop;
    MeasureAtRest(dial, backdrop);
    UIRoot* root = UIRoot::Instance->get();

    missions->OpenPop(box);
    Step(static_cast<uint64_t>(c.framesAfterOpening));
    // Guards the case itself: if the animation's length changed, a tap meant for the opening could
    // land after it and the checks would prove nothing.
    ASSERT_EQ(root->m_PopScaleTrans->localScale().x < 1, c.stillOpening) << "the case is in the opening";
    TapAt(dial);
    // Exactly one entry: the tap reached Dial0 once and no other trigger. One dial does not solve
    // the lock, so the pop-up is still there for the second half.
    EXPECT_EQ(box->m_Taps, std::vector<int>{0}) << "the dial at its resting place took the tap";
    ASSERT_TRUE(IsShown(box));

    // Closing and reopening starts the scaling again, so the backdrop tap comes after the same
    // number of frames as the dial tap.
    missions->ClosePop();
    Step(2);
    missions->OpenPop(box);
    Step(static_cast<uint64_t>(c.framesAfterOpening));
    TapAt(backdrop);
    // After 1 or 6 frames the tap is ignored and the lock stays; after 30 the layer is at rest and
    // the same tap closes it.
    EXPECT_EQ(IsShown(box), c.stillOpening) << "the backdrop closes only an open layer";
}

// The last argument names each instance after its case. gtest accepts only unique names made of
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Frames, PopOpeningTap,
                         ::testing::Values(OpeningTapCase{"FirstFrame", 1, true}, OpeningTapCase{"Tenth", 6, true},
                                           OpeningTapCase{"Open", 30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

const std::string kHud = "UIRoot/WindowDown/Window_Common/";

// Answers only whether a touch could get through; the point and the reason that CanReach fills in
// are dropped.
bool Reachable(const std::string& path) {
    engine::Vector2 at;
    std::string why;
    return engine::TouchScript::CanReach(engine::TouchScript::FindPath(path), at, why);
}

// An open pop-up keeps the room beneath it: the HUD's room close waits, and its pop-up close acts.
TEST_F(PopAndLockTest, TheRoomCloseWaitsUnderAnOpenPopUp) {
    ASSERT_TRUE(Tap(kRoom + "PanelTrigger"));
    StepSeconds(2.5);
    auto* room = chapter->m_Panels[0].get();
    ASSERT_TRUE(room->gameObject()->activeSelf());
    ASSERT_TRUE(Reachable(kHud + "BtnPanelClose"));

    missions->OpenPop(chapter->m_Pops[0].get());
    StepSeconds(0.5);
    EXPECT_FALSE(Reachable(kHud + "BtnPanelClose")) << "the room's close is not offered under the pop-up";
    EXPECT_TRUE(Reachable(kHud + "BtnPopClose"));
    // The handler is called although its button cannot be reached, so the rule must hold in the
    // handler too and not just in what covers the button.
    Hud()->Btn_PanelClose();
    // Long enough for a fading panel to finish closing, so a room close that was merely delayed
    // would show up here.
    StepSeconds(2.5);
    EXPECT_FALSE(IsShown(chapter->m_Pops[0].get())) << "a room close closes the pop-up first";
    EXPECT_TRUE(room->gameObject()->activeSelf()) << "and leaves the room behind it";

    Step(2);
    // With the pop-up gone the same button can be reached again, and this time it closes the room.
    ASSERT_TRUE(Tap(kHud + "BtnPanelClose"));
    StepSeconds(2.5);
    EXPECT_FALSE(room->gameObject()->activeSelf());
}

}  // namespace
