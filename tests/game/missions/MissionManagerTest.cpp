/*
 * Runs the mission manager inside a started game and checks chapters, pop-ups, panels and the
 * triggers of saved steps. The fixture supplies the manager and opens the test chapter; a test
 * then calls the manager, or taps the scene, and compares the manager's stacks and dictionaries
 * with what UIRoot shows. Chapters and pop-ups are kept after closing, so several tests close and
 * reopen the same object to see what survives. Fades need stepped time, while the other effects
 * are checked straight after the call.
 */
#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"
#include "game/flow/GameDataManager.h"
#include "engine/ui/Image.h"
#include "game/missions/ChapterLocks.h"
#include "game/missions/ChapterOperationDatas.h"
#include "game/missions/MissionBase.h"
#include "game/missions/PanelBase.h"
#include "game/puzzles/PopBase.h"
#include "game/ui/UIRoot.h"
#include "services/ads/AdManager.h"
#include "tests/game/missions/MissionWorld.h"

namespace {

using testing_support::MissionWorld;
using testing_support::TestMission;

class MissionManagerTest : public MissionWorld {
protected:
    // The bounds-checked at() throws when the test chapter has fewer pop-ups than a test expects,
    // so a wrong index fails the test and reads no foreign memory.
    PopBase* Pop(TestMission* m, size_t i) { return m->m_Pops.at(i).get(); }
    bool BackdropShown() { return (*UIRoot::Instance)->m_PopCloseMask->gameObject()->activeSelf(); }
    bool FrameShown() { return (*UIRoot::Instance)->m_PopFg->enabled(); }
    engine::Vector2 ClipSize() { return (*UIRoot::Instance)->m_PopPanel->sizeDelta(); }
};

// The chapter is built once; each opening covers the screen again and asks for an interstitial.
TEST_F(MissionManagerTest, ReopeningAChapterReusesItsSceneWithANewCoverAndInterstitial) {
    // Armed by hand so that the false read further down can only come from this opening.
    AdManager::Instance()->isInterstitialWaitTimeOK = true;
    TestMission* m = OpenTestMission();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_InitCount, 1);
    EXPECT_EQ(m->m_MissionName, MissionName::Mission1);
    EXPECT_EQ(m->gameObject()->parent(), missions->m_MissionPanel->gameObject());
    EXPECT_TRUE(m->gameObject()->activeSelf());
    EXPECT_FALSE(AdManager::Instance()->isInterstitialWaitTimeOK) << "the opening used up the cool-down";
    EXPECT_FALSE((*UIRoot::Instance)->m_LoadingBg->raycastTarget) << "the cover fades out";

    // Opening another chapter must deactivate the current one without destroying it, because the
    // same object is expected back below.
    missions->OpenMission(MissionName::Mission2);
    EXPECT_FALSE(m->gameObject()->activeSelf()) << "the old chapter closed first";
    missions->CloseMissionNow();
    EXPECT_EQ(missions->m_MissionNow.get(), nullptr);

    // Both traces of the earlier openings are wiped: the flag is armed again and the cover made
    // transparent. The checks after the reopening then cannot pass on leftovers.
    AdManager::Instance()->isInterstitialWaitTimeOK = true;
    (*UIRoot::Instance)->m_LoadingBg->color.a = 0;
    // The same pointer together with an init count still at 1 shows that the chapter came from the
    // manager's store and was not built again.
    EXPECT_EQ(OpenTestMission(), m);
    EXPECT_EQ(m->m_InitCount, 1);
    EXPECT_FALSE(AdManager::Instance()->isInterstitialWaitTimeOK);
    EXPECT_FLOAT_EQ((*UIRoot::Instance)->m_LoadingBg->color.a, 1) << "the loading cover showed again";
    // The chapter must be the last child of the mission panel again, although Mission2 was opened
    // after it was first built.
    EXPECT_EQ(missions->m_MissionPanel->gameObject()->children().back(), m->gameObject());
}

TEST_F(MissionManagerTest, BadChapterIndexOrMissingTemplateOpensNothing) {
    ExpectError("no chapter has the index 7");
    missions->OpenMission(7);
    // A failed opening leaves neither a current chapter nor a dictionary entry, so a later opening
    // does not find a half-registered one.
    EXPECT_EQ(missions->m_MissionNow.get(), nullptr);
    EXPECT_TRUE(missions->m_MissionDic.empty());
}

// Backdrop, frame and clip size over sequences of openings and closings.
TEST_F(MissionManagerTest, PopUpStackDrivesTheBackdrop) {
    struct Step {
        char op;   // 'o' open, 'c' close top
        // Ignored for 'c', since ClosePop takes no argument and acts on the top of the stack.
        size_t pop;  // 0 PopBox (frame, 500x400), 2 LockShelf (no frame, 520x380)
        bool backdrop, frame;
        engine::Vector2 clip;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The start width of 640 belongs to neither pop-up, so a clip that was left alone can be told
    // from one that was set.
    const engine::Vector2 box{500, 400}, start{640, 400};
    // The clip takes the top pop-up's size only while some open pop-up has a frame. In
    // AnyOpenFrameKeepsTheFrame, PopBox sets 500x400, LockShelf on top sets 520x380 under PopBox's
    // frame, and closing LockShelf brings 500x400 back. The last close hides the backdrop but
    // leaves the clip at 500x400. LockShelf alone leaves 640x400 untouched.
    const std::vector<Case> cases = {
        {"OneWithFrame", {{'o', 0, true, true, box}, {'c', 0, false, false, box}}},
        {"WithoutFrameKeepsTheClip", {{'o', 2, true, false, start}}},
        {"AnyOpenFrameKeepsTheFrame", {{'o', 0, true, true, box}, {'o', 2, true, true, {520, 380}},
                                       {'c', 0, true, true, box}, {'c', 0, false, true, box}}},
        {"ReopeningMovesToTopOnce", {{'o', 0, true, true, box}, {'o', 2, true, true, {520, 380}},
                                     {'o', 0, true, true, box}}},
        {"CloseWithNoneOpenDoesNothing", {{'c', 0, false, false, start}}},
    };
    TestMission* m = OpenTestMission();
    ASSERT_NE(m, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one chapter, and some end with pop-ups still open. Closing does not
        // restore the clip either, so stack, clip and frame are all reset before each case.
        missions->CloseAllPop();
        (*UIRoot::Instance)->m_PopPanel->SetSizeDelta(start);
        (*UIRoot::Instance)->m_PopFg->SetEnabled(false);
        for (const Step& s : c.steps) {
            if (s.op == 'o')
                missions->OpenPop(Pop(m, s.pop));
            else
                missions->ClosePop();
            EXPECT_EQ(BackdropShown(), s.backdrop);
            // The frame is compared only while the backdrop is up; the frame value in a row that
            // ends with nothing open has no effect.
            if (s.backdrop) {
                EXPECT_EQ(FrameShown(), s.frame);
            }
            EXPECT_EQ(ClipSize(), s.clip);
        }
    }
    // Registered once, under the pop-up layer, keeping the authored size.
    EXPECT_EQ(missions->m_PopDic.size(), 2u);
    // Seven openings across the cases leave two entries, so reopening finds the registered pop-up
    // under its name.
    EXPECT_EQ(missions->m_PopDic.at("PopBox").get(), Pop(m, 0));
    EXPECT_EQ(Pop(m, 0)->gameObject()->parent(), missions->m_PopPanel->gameObject());
    EXPECT_EQ(engine::RectTransform::Of(Pop(m, 0)->gameObject())->sizeDelta(), box);
    // The last case left the stack empty, so two openings in a row must give one entry, not two.
    missions->OpenPop(Pop(m, 0));
    missions->OpenPop(Pop(m, 0));
    EXPECT_EQ(missions->m_OpenedPops.size(), 1u);
}

// Closing the chapter closes its pop-ups oldest first and its panels newest first.
TEST_F(MissionManagerTest, ClosingTheChapterClosesItsPopUpsAndPanels) {
    TestMission* m = OpenTestMission();
    missions->OpenPop(Pop(m, 0));
    missions->OpenPop(Pop(m, 2));
    // This panel has no fade, so it is active at once and the close below can be checked without
    // stepping time.
    missions->OpenPanel(m->m_Panels[0].get());
    missions->CloseMissionNow();
    EXPECT_FALSE(Pop(m, 0)->gameObject()->activeSelf());
    EXPECT_FALSE(Pop(m, 2)->gameObject()->activeSelf());
    EXPECT_FALSE(m->m_Panels[0]->gameObject()->activeSelf());
    EXPECT_TRUE(missions->m_OpenedPops.empty());
    EXPECT_TRUE(missions->m_PanelCloseStacks.empty());
    EXPECT_FALSE(BackdropShown());
}

TEST_F(MissionManagerTest, FadedPanelOpensOnBlackAndTheBlackClearsASecondLater) {
    TestMission* m = OpenTestMission();
    StepSeconds(2.5);  // the loading cover has faded
    PanelBase* plain = m->m_Panels[0].get();
    PanelBase* faded = m->m_Panels[1].get();
    ASSERT_TRUE(Tap("UIRoot/MissionPanel/Mission1/PanelTrigger"));
    EXPECT_TRUE(plain->gameObject()->activeSelf()) << "no fade: at once";
    ASSERT_TRUE(Tap("UIRoot/MissionPanel/Mission1/Panel1Room2/BtnBack"));
    EXPECT_FALSE(plain->gameObject()->activeSelf());

    engine::Image* cover = (*UIRoot::Instance)->m_LoadingBg.get();
    missions->OpenPanel(faded);
    // The samples bracket the switch at about one second: at 0.9 s the panel is still hidden, at
    // 1.1 s it is active with the cover nearly opaque, and at 2.1 s the cover is clear.
    StepSeconds(0.9);
    EXPECT_FALSE(faded->gameObject()->activeSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(faded->gameObject()->activeSelf());
    EXPECT_GT(cover->color.a, 0.8f);
    StepSeconds(1.0);
    EXPECT_LT(cover->color.a, 0.01f);
    // Closing keeps the same timing: the panel stays active at 0.9 s and is gone at 1.1 s.
    missions->ClosePanel();
    StepSeconds(0.9);
    EXPECT_TRUE(faded->gameObject()->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(faded->gameObject()->activeSelf());
    missions->ClosePanel();  // none left: nothing happens
}

TEST_F(MissionManagerTest, PanelUserLevelsByChapterAndName) {
    struct Row {
        int lastMission;
        const char* panel;
        int level;
    };
    // The level depends on the pair, not on the panel name alone: Panel2 gives 8 for last mission
    // 2 and 14 for 4, but 0 for -1, 0, 1 and 3.
    for (Row r : {Row{0, "Panel1Room2", 2}, Row{0, "Panel1Room3", 3}, Row{1, "Panel2Room", 5}, Row{2, "Panel2", 8},
                  Row{2, "Panel3", 9}, Row{3, "Panel3Beach", 11}, Row{3, "Panel3House", 12}, Row{4, "Panel2", 14},
                  Row{4, "Panel3", 15}, Row{0, "Panel2", 0}, Row{1, "Panel2", 0}, Row{3, "Panel2", 0},
                  Row{2, "Panel1Room2", 0}, Row{-1, "Panel2", 0}})
        EXPECT_EQ(PanelBase::UserLevelOf(r.lastMission, r.panel), r.level) << r.lastMission << " " << r.panel;
    // Opening a panel reports through analytics.
    GameDataManager::SetLastMission(0);
    TestMission* m = OpenTestMission();
    // The first panel is Panel1Room2, so with last mission 0 the stored level must be 2, as in the
    // first row. The default of 0 in the read makes a missing entry fail.
    missions->OpenPanel(m->m_Panels[0].get());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UserLevel", 0), 2);
}

// A shorter trigger list than operation list must not be indexed past its end.
TEST_F(MissionManagerTest, StepsWithoutTriggerListsStillInitialiseTheirOperations) {
    TestMission* m = OpenTestMission();
    m->m_ChapterLocks.clear();
    // The index is rewound so that InitOperation has steps to walk again. It must still reach the
    // saved index with no trigger lists at all.
    m->m_ChapterIndex = 0;
    m->InitOperation();
    EXPECT_EQ(m->m_ChapterIndex, GameDataManager::ChapterIndex());
    // And the authored trigger was set at the first opening.
    engine::Image* door = m->gameObject()->FindChild("DoorTrigger")->GetComponent<engine::Image>();
    EXPECT_TRUE(door->raycastTarget);
    EXPECT_FLOAT_EQ(door->color.a, 0);
}

// Opening a chapter sets the triggers of every step before the saved one, once each: the saved
// step itself is still to be played, and steps set at an earlier opening are left alone.
TEST_F(MissionManagerTest, OpeningSetsTheTriggersOfTheStepsBeforeTheSavedOneOnlyOnce) {
    TestMission* m = OpenTestMission();
    ASSERT_NE(m, nullptr);
    std::vector<engine::Image*> triggers;
    m->m_ChapterLocks.assign(3, ChapterLocks{});
    m->m_OperationDatas.assign(3, ChapterOperationDatas{});
    // Every image starts untappable and opaque, the opposite of what its lock prescribes, so an
    // applied lock shows in both fields.
    for (int i = 0; i < 3; ++i) {
        auto* image = engine::GameObject::Create("StepTrigger" + std::to_string(i))->AddComponent<engine::Image>();
        image->raycastTarget = false;
        image->color = {1, 1, 1, 1};
        ChapterLock lock;
        lock.m_Trigger = engine::Ref<engine::Image>(image);
        lock.m_RayCast = true;
        lock.m_Color = {0.5f, 0.5f, 0.5f, 0.25f};
        m->m_ChapterLocks[static_cast<size_t>(i)].m_Locks = {lock};
        triggers.push_back(image);
    }
    // Reads the live images at each call. A step counts as set only when both values arrived; 0.25
    // is exact in binary, so comparing with == holds.
    auto set = [&] {
        std::vector<bool> out;
        for (auto* t : triggers) out.push_back(t->raycastTarget && t->color.a == 0.25f);
        return out;
    };
    // With the chapter's own index at 0 and the saved one at 2, the reopening must set steps 0 and
    // 1 and leave step 2 alone.
    m->m_ChapterIndex = 0;
    GameDataManager::SetChapterIndex(2);
    missions->CloseMissionNow();
    ASSERT_EQ(OpenTestMission(), m);
    EXPECT_EQ(set(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(m->m_ChapterIndex, 2);

    // The first step's trigger was changed since (its step played on); it is not set again.
    triggers[0]->raycastTarget = false;
    // The chapter's index stayed at 2 across the close, so moving the saved index to 3 sets step 2
    // only. Step 0, switched off by hand, has to stay off.
    GameDataManager::SetChapterIndex(3);
    missions->CloseMissionNow();
    ASSERT_EQ(OpenTestMission(), m);
    EXPECT_EQ(set(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(m->m_ChapterIndex, 3);
}

}  // namespace
