/*
 * Plays the tap, wipe and drag operations of one test chapter and checks what they leave behind:
 * items in the bag, saved mission data, named actions, and the state of the pictures. The fixture
 * first registers the item rows, and a test then opens the chapter and finds its objects by path
 * under one room prefix. Saved values that a test wants restored must be written before the
 * chapter is opened. TestMission records the actions that ran, so their order and number can be
 * compared.
 */
#include <gtest/gtest.h>

#include "engine/input/TouchScript.h"
#include "game/flow/GameDataManager.h"
#include "game/puzzles/drags/DragBroom.h"
#include "game/puzzles/operations/GetOrSetItem.h"
#include "game/puzzles/operations/GetSetItem.h"
#include "game/puzzles/drags/MagnifierBase.h"
#include "game/puzzles/operations/MoveItem.h"
#include "game/puzzles/operations/UIDETB.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_Bag.h"
#include "tests/game/missions/MissionWorld.h"
#include "tests/game/TestItems.h"

namespace {

using testing_support::MissionWorld;
using testing_support::TestMission;

// Ends in a slash, so a child name, or a nested one such as Drawer/SpoonImg, can be appended
// directly.
const std::string kRoom = "UIRoot/MissionPanel/Mission2/";

class OperationsTest : public MissionWorld {
protected:
    void SetUp() override {
        MissionWorld::SetUp();
        std::string rows;
        // Joins one JSON row per item, with a comma before each row but the first, so the list
        // parses. An item used by a test here needs its name in this list.
        for (const char* item : {"Crumb", "Seed", "Spoon", "Water", "Key", "Cloth"})
            rows += std::string(rows.empty() ? "" : ",") + R"({"Texts":[")" + item + R"(","UiButton","0",""]})";
        testing_support::ReadItemRows(R"({"Infos":[)" + rows + "]}");
        GameDataManager::GetMissionDatas(1);
    }
    TestMission* Open() {
        missions->OpenMission(MissionName::Mission2);
        // The cast gives null if the open chapter is not a TestMission, so a test can assert on
        // the result before reading its actions.
        auto* m = dynamic_cast<TestMission*>(missions->m_MissionNow.get());
        StepSeconds(2.5);
        return m;
    }
    template <class T>
    T* Op(const char* name) {
        // Gives null both for an unknown path and for an object without the component, which a
        // test can catch with ASSERT_NE.
        auto* g = engine::TouchScript::FindPath(kRoom + name);
        return g ? g->GetComponent<T>() : nullptr;
    }
    engine::Image* ImageOf(const char* name) {
        auto* g = engine::TouchScript::FindPath(kRoom + name);
        return g ? g->GetComponent<engine::Image>() : nullptr;
    }
    engine::Vector2 PosOf(const char* name) {
        // The path must exist here; there is no null result to test.
        return engine::RectTransform::Of(engine::TouchScript::FindPath(kRoom + name))->anchoredPosition();
    }
    size_t Held(const std::string& name) {
        size_t n = 0;
        // Slots without an item have a null info and are passed over. Each match adds one, so two
        // of the same item count as 2.
        for (auto& slot : Bag()->m_ItemList) n += slot->m_Info && slot->m_Info->m_ItemName == name;
        return n;
    }
};

// Items, the flag and "Pre" at the tap; fades and the named action after the delay; no second gift.
TEST_F(OperationsTest, DelayedGiveItemRunsPreAtOnceAndTheRestAfterTheDelay) {
    TestMission* m = Open();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(Tap(kRoom + "Bread"));
    EXPECT_EQ(Held("Crumb"), 1u);
    EXPECT_EQ(Held("Seed"), 1u);
    EXPECT_TRUE(GameDataManager::GetOpreationData("Give"));
    EXPECT_EQ(m->m_Actions, std::vector<std::string>{"PreGive"});
    // Calls the operation directly instead of going through the pointer.
    Op<GetOrSetItem>("Bread")->Click();  // a second tap within the delay
    EXPECT_EQ(Held("Crumb"), 1u);
    StepSeconds(1.4);
    EXPECT_EQ(m->m_Actions.size(), 1u);
    // The picture still takes taps during the delay, so the second gift has to be refused by the
    // operation itself.
    EXPECT_TRUE(ImageOf("Bread")->raycastTarget);
    // Brackets the delay: at 1.4 seconds nothing more has run, at 1.6 the action has run and the
    // picture no longer takes taps. The fade is given another 1.1 seconds.
    StepSeconds(0.2);
    EXPECT_EQ(m->m_Actions, (std::vector<std::string>{"PreGive", "Give"}));
    EXPECT_FALSE(ImageOf("Bread")->raycastTarget);
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(ImageOf("Bread")->color.a, 0);
}

TEST_F(OperationsTest, NeededItemIsCheckedAndUsedUp) {
    TestMission* m = Open();
    ASSERT_TRUE(Tap(kRoom + "Cup"));
    // Without Water the tap must save nothing; the same tap succeeds once the item is selected.
    EXPECT_FALSE(GameDataManager::GetOpreationData("Fill"));
    EXPECT_TRUE((*UIRoot::Instance)->m_TopText->enabled()) << "the top text tells what is missing";
    GiveItem("Water", true);
    ASSERT_TRUE(Tap(kRoom + "Cup"));
    EXPECT_EQ(Held("Water"), 0u);
    EXPECT_TRUE(GameDataManager::GetOpreationData("Fill"));
    EXPECT_EQ(m->m_Actions, std::vector<std::string>{}) << "the chapter has no action Fill: skipped";
    // Steam is fully visible at once, while Tea is checked after 1.1 seconds, when its fade has
    // ended.
    EXPECT_FLOAT_EQ(ImageOf("Steam")->color.a, 1);
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(ImageOf("Tea")->color.a, 1);
}

// (first get, value, selected) -> (bag change, value, action or top text).
TEST_F(OperationsTest, TwoStateOperationTable) {
    TestMission* m = Open();
    auto* drawer = Op<GetSetItem>("Drawer");
    ASSERT_NE(drawer, nullptr);
    // m_FirsetGet decides which value means the spoon can be taken: 0 when it is true, 1 when it
    // is false. In the other state the tap puts a selected spoon back, or shows the top text if
    // none is selected. The action's number is the value after the tap: true, 0 takes the spoon,
    // saves 1 and runs Take1.
    struct Row {
        bool firstGet;
        int value;
        bool selected;
        int held;    // spoons in the bag before the tap
        int spoons;  // and after it
        int after;
        const char* action;  // "" for the top text
    };
    const Row rows[] = {
        {true, 0, false, 0, 1, 1, "Take1"}, {true, 1, true, 1, 0, 0, "Take0"}, {true, 1, false, 1, 1, 1, ""},
        {false, 1, false, 0, 1, 0, "Take0"}, {false, 0, true, 1, 0, 1, "Take1"}, {false, 0, false, 1, 1, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.firstGet) + " " + std::to_string(r.value) + " " + std::to_string(r.selected));
        // One drawer serves all the rows, so the bag, the recorded actions and the top text are
        // reset first; otherwise a row could pass on what an earlier one left.
        Bag()->Clear();
        m->m_Actions.clear();
        (*UIRoot::Instance)->m_TopText->SetEnabled(false);
        drawer->m_FirsetGet = r.firstGet;
        drawer->m_ItemDestroy = false;  // ignored: a put-back always uses the item up
        // With an argument m_Value stores the state, without one it reads it, so a row can start
        // in either state without playing up to it.
        drawer->m_Value(r.value);
        if (r.held) GiveItem("Spoon", r.selected);
        drawer->Click();
        EXPECT_EQ(static_cast<int>(Held("Spoon")), r.spoons);
        EXPECT_EQ(drawer->m_Value(), r.after);
        if (r.action[0]) {
            EXPECT_EQ(m->m_Actions, std::vector<std::string>{r.action});
        } else {
            EXPECT_TRUE(m->m_Actions.empty());
            EXPECT_TRUE((*UIRoot::Instance)->m_TopText->enabled());
        }
    }
}

TEST_F(OperationsTest, RewindableMoveTappedThreeTimesEndsForward) {
    Open();
    const engine::Vector2 start = PosOf("Board");
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(Tap(kRoom + "Plank"));
        // Lets the move finish before the next tap. The saved value goes 1, 0, 1 over the three
        // taps, and the fourth brings it back to 0.
        StepSeconds(1.6);
    }
    EXPECT_EQ(GameDataManager::GetMissionData("Slide", 0), 1);
    EXPECT_EQ(PosOf("Board"), (engine::Vector2{300, -200}));
    ASSERT_TRUE(Tap(kRoom + "Plank"));
    StepSeconds(1.6);
    EXPECT_EQ(PosOf("Board"), start);
    // Moving back stores "0" and keeps the entry instead of removing it, so the key must still be
    // found before its text is read.
    ASSERT_TRUE(GameDataManager::m_MissionDic->Find("Slide"));
    EXPECT_EQ(*GameDataManager::m_MissionDic->Find("Slide"), "0");
}

TEST_F(OperationsTest, ADoneOneWayMoveNoLongerUsesItsItem) {
    Open();
    GiveItem("Key", true);
    ASSERT_TRUE(Tap(kRoom + "Gate"));
    EXPECT_EQ(Held("Key"), 0u);
    StepSeconds(1.1);
    EXPECT_EQ(PosOf("Gate"), (engine::Vector2{150, 280}));
    GiveItem("Key", true);
    // The gate has already moved, so this click must return before it reaches the item; the new
    // key stays in the bag.
    Op<MoveItem>("Gate")->Click();
    EXPECT_EQ(Held("Key"), 1u);
}

// Every operation restores its saved state when its chapter is created, with no actions run.
TEST_F(OperationsTest, OperationsRestoreTheirStateAtChapterCreation) {
    // Written before Open, because the operations read their saved values while the chapter is
    // being created.
    for (const char* key : {"Give", "Take", "Slide", "Lift", "Paint"}) GameDataManager::SaveMissionData(key, "1");
    TestMission* m = Open();
    EXPECT_FLOAT_EQ(ImageOf("Bread")->color.a, 0);
    EXPECT_FALSE(ImageOf("Bread")->raycastTarget);
    EXPECT_FLOAT_EQ(ImageOf("Drawer/SpoonImg")->color.a, 0);
    EXPECT_EQ(PosOf("Board"), (engine::Vector2{300, -200}));
    EXPECT_EQ(PosOf("Gate"), (engine::Vector2{150, 280}));
    EXPECT_FALSE(ImageOf("Fog")->enabled()) << "a wiped picture stays wiped";
    // Restoring shows the end state directly; running the actions again would repeat their effects
    // on each visit.
    EXPECT_TRUE(m->m_Actions.empty());
}

TEST_F(OperationsTest, WipingWithTheBrushReachesTheRateAndRunsTheAction) {
    TestMission* m = Open();
    auto* fog = Op<UIDETB>("Fog");
    ASSERT_NE(fog, nullptr);
    ASSERT_TRUE(fog->m_nowTex);
    // The wiped texture is laid over the picture as an override, so strokes show without changing
    // the source image.
    EXPECT_EQ(ImageOf("Fog")->overrideTexture, fog->m_nowTex);
    const engine::Vector2 at = ScreenPointOf(kRoom + "Fog");
    // A press without the cloth must not wipe, which also proves that the later completion comes
    // from the drag with the cloth selected.
    Press(at);
    Release(at);
    EXPECT_FALSE(GameDataManager::GetOpreationData("Paint")) << "no cloth selected";
    GiveItem("Cloth", true);
    Drag(at, {at.x + 60, at.y}, 6);
    EXPECT_TRUE(GameDataManager::GetOpreationData("Paint"));
    EXPECT_EQ(m->m_Actions, std::vector<std::string>{"Paint"});
    EXPECT_FALSE(Bag()->IsSelect("Cloth"));
    EXPECT_FALSE(ImageOf("Fog")->enabled());
}

// A stroke whose item is deselected stops following the pointer.
TEST_F(OperationsTest, AStrokeEndsWhenItsItemIsDeselected) {
    Open();
    auto* fog = Op<UIDETB>("Fog");
    fog->m_BrushScale = 2;
    // A rate this high keeps the press from completing the picture, so the stroke can end for no
    // other reason than the deselected item. Init follows the changes so that it works with the
    // new values.
    fog->m_CompleteRate = 0.99f;
    fog->Init();
    GiveItem("Cloth", true);
    const engine::Vector2 at = ScreenPointOf(kRoom + "Fog");
    Press(at);
    EXPECT_TRUE(fog->m_isEnter);
    Bag()->UseItem(false);
    // The stroke notices the lost selection in a step, not in the bag call itself.
    Step(1);
    EXPECT_FALSE(fog->m_isEnter);
    const double before = fog->Coverage();
    // Released 80 away from the press: a stroke still following the pointer would wipe on the way
    // and raise the coverage.
    Release({at.x + 80, at.y});
    EXPECT_EQ(fog->Coverage(), before);
}

TEST_F(OperationsTest, BroomCatchesTheKnifeAndFallsOnlyBelowMinusTen) {
    Open();
    auto* broom = Op<DragBroom>("Broom");
    ASSERT_NE(broom, nullptr);
    const engine::Vector2 at = ScreenPointOf(kRoom + "Broom");
    // To the knife (100 to the right): caught, then carried down to y -10 exactly.
    Drag(at, {at.x + 95, at.y}, 8);
    EXPECT_TRUE(broom->m_GetKnife);
    const engine::Vector2 knifeAt = PosOf("Knife");
    // A caught knife shares the broom's position for the rest of the drag.
    EXPECT_EQ(knifeAt, PosOf("Broom"));
    auto* rt = engine::RectTransform::Of(broom->gameObject());
    // Sets the height by hand and ends the drag with blank event data, so the outcome depends on
    // position alone. The limit is strict: at -10 the broom stays in use, at -10.5 it is disabled
    // and fades.
    rt->SetAnchoredPosition({rt->anchoredPosition().x, -10});
    engine::PointerEventData data;
    broom->OnEndDrag(data);
    EXPECT_TRUE(broom->enabled());
    rt->SetAnchoredPosition({rt->anchoredPosition().x, -10.5f});
    broom->OnEndDrag(data);
    EXPECT_FALSE(broom->enabled());
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(ImageOf("Broom")->color.a, 0);
}

TEST_F(OperationsTest, DragClampsAndTheMagnifierStaysWithinItsPicture) {
    Open();
    auto* lens = Op<MagnifierBase>("Lens");
    ASSERT_NE(lens, nullptr);
    // w = (300 - 100) / 2 / 2 = 50 across, (500 - 100) / 2 / 4 = 50 up.
    EXPECT_EQ(lens->m_Min, (engine::Vector2{-50, -150}));
    EXPECT_EQ(lens->m_Max, (engine::Vector2{50, -50}));
    const engine::Vector2 at = ScreenPointOf(kRoom + "Lens");
    // Pulls far past both limits, so x stops at its maximum, 50, and y at its minimum, -150.
    Drag(at, {at.x + 300, at.y - 300}, 10);
    EXPECT_EQ(PosOf("Lens"), (engine::Vector2{50, -150}));
    EXPECT_EQ(PosOf("Window"), PosOf("Lens"));
    // The big picture moves against the lens, by 2 across and 4 up, the divisors above. The lens
    // is 50 right and 50 below the middle of its range, which gives -50 * 2 = -100 and 50 * 4 =
    // 200.
    EXPECT_EQ(PosOf("Window/BigPic"), (engine::Vector2{-100, 200}));
}

}  // namespace
