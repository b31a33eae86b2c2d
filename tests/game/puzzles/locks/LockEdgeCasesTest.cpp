/*
 * Drives the puzzle locks through taps and simulated time, then checks their key state, their
 * visuals, the saved chapter data and the bag. Most tests open a lock by name through the
 * LockWorld fixture, tap triggers, step the clock past or into an animation, and compare. Tests
 * about saved progress write or inspect GameDataManager's dictionary and then build the lock again
 * with Recreate, since the saved cell or slots are picked up at creation. The chess neighbour
 * search is checked as a plain function on boards given as vectors, with no world at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameDataManager.h"
#include "game/puzzles/locks/LockChessMoveBase.h"
#include "game/puzzles/locks/LockClickBase.h"
#include "game/puzzles/locks/LockMazeBase.h"
#include "game/puzzles/locks/LockMoveBase.h"
#include "game/puzzles/locks/LockRotateBase.h"
#include "game/puzzles/locks/LockSelectBase.h"
#include "game/puzzles/locks/LockSetItemBase.h"
#include "game/puzzles/locks/LockSliderText.h"
#include "game/puzzles/locks/LockSpriteBase.h"
#include "game/puzzles/locks/LockSwapBase.h"
#include "game/puzzles/locks/LockTextBase.h"
#include "engine/input/TouchScript.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_Bag.h"
#include "tests/game/puzzles/LockWorld.h"

namespace {

using testing_support::LockWorld;

// The trigger tints the select and swap tests expect: white for a trigger that is not selected,
// grey for one that is.
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// The chapter's saved value, "<absent>" when there is none.
std::string Saved(const std::string& key) {
    // Find gives a null pointer for a missing key, so a refused action that wrote nothing can be
    // told apart from a key that was written and later cleared.
    const std::string* value = GameDataManager::m_MissionDic->Find(key);
    return value ? *value : "<absent>";
}

engine::RectTransform* Box(LockBase* lock, const char* child) {
    return engine::RectTransform::Of(lock->gameObject()->FindChild(child));
}

class LockEdgeCases : public LockWorld {
protected:
    // The default 0.2 s lets a tap's movement finish before the next check. Passing 0 suits locks
    // whose state is compared straight after the tap.
    void TapAndSettle(LockBase* lock, int index, double seconds = 0.2) {
        TapTrigger(lock, index);
        StepSeconds(seconds);
    }
};

TEST_F(LockEdgeCases, ClickWrongSequenceBlinksWithoutTapsThenTheRightOneOpens) {
    // The key is 1 then 2. Tapping 1, 3 reaches the key's length with a wrong entry, which clears
    // the entry and starts the blink; only then is the sequence judged, not at each tap.
    auto* lock = OpenLock<LockClickBase>("TestClickLock");
    ASSERT_NE(lock, nullptr);
    // Taken before the first tap, because the blink changes the colours and must end on exactly
    // this one.
    const engine::Color start = lock->m_Triggers[0]->color;
    TapTrigger(lock, 1);
    EXPECT_EQ(lock->m_MyKey, "1") << "shorter than the key: it waits";
    TapTrigger(lock, 3);
    EXPECT_EQ(lock->m_MyKey, "");
    StepSeconds(0.1);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(TakesTaps(lock, i)) << i;
    EXPECT_LT(lock->m_Triggers[2]->color.r, 0.5f) << "on its way to black";
    StepSeconds(0.25);
    EXPECT_FALSE(TakesTaps(lock, 0)) << "still blinking at 0.35 s";
    // Brings the total to 0.45 s after the wrong entry, by which time the blink is over and the
    // triggers take taps again.
    StepSeconds(0.1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(TakesTaps(lock, i)) << i;
        EXPECT_EQ(lock->m_Triggers[static_cast<size_t>(i)]->color, start) << "the blink ends at the colour it had";
    }
    // Opening with just 1, 2 shows that nothing of the failed attempt is left in the entry; a
    // leftover digit would shift the sequence.
    TapTrigger(lock, 1);
    TapTrigger(lock, 2);
    EXPECT_TRUE(lock->m_LockOpend);
}

TEST_F(LockEdgeCases, ClickSkipPaidDuringTheBlinkKeepsTheTriggersOff) {
    auto* lock = OpenLock<LockClickBase>("TestClickLock");
    ASSERT_NE(lock, nullptr);
    // 0, 0 is a full-length wrong entry, so it starts the blink that the skip then interrupts.
    TapTrigger(lock, 0);
    TapTrigger(lock, 0);
    StepSeconds(0.1);
    ASSERT_TRUE(PaySkip());
    // Together with the 0.1 s before the skip this makes 0.6 s, past the point where a finished
    // blink normally turns the triggers back on. That late step must not undo the skip's switching
    // off.
    StepSeconds(0.5);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(lock->m_Triggers[static_cast<size_t>(i)]->raycastTarget) << i;
}

TEST_F(LockEdgeCases, SelectTheAnswerPlusOneStaysClosedUntilTheExtraIsDeselected) {
    auto* lock = OpenLock<LockSelectBase>("TestSelectLock");
    ASSERT_NE(lock, nullptr);
    // The answer is the set 0 and 2. Trigger 3 is tapped between them, so the lock holds both
    // right triggers plus one extra when it is first checked.
    for (int i : {0, 3, 2}) TapAndSettle(lock, i, 0);
    EXPECT_FALSE(lock->m_LockOpend);
    EXPECT_EQ(lock->m_Triggers[3]->color, kGrey);
    EXPECT_EQ(lock->m_Triggers[1]->color, kWhite);
    TapAndSettle(lock, 3, 0);
    EXPECT_EQ(lock->m_Triggers[3]->color, kWhite);
    EXPECT_TRUE(lock->m_LockOpend);
}

TEST_F(LockEdgeCases, SwapOpensOnAnyAcceptedAnswerAndTheSelectedTriggerAloneOnlyDeselects) {
    struct Row {
        const char* name;
        std::vector<int> taps;
        std::vector<int> digits;
        bool open;
    };
    // Each row starts from the digits 1 2 3 and swaps the two tapped positions: taps 0 and 2 turn
    // 1 2 3 into 3 2 1. Both 3 2 1 and 2 1 3 are accepted answers, while 1 3 2 is a valid swap
    // that stays closed.
    const std::vector<Row> rows = {
        {"FirstAndLastGive321", {0, 2}, {3, 2, 1}, true},
        {"FirstTwoGive213", {0, 1}, {2, 1, 3}, true},
        {"SelectedAgainOnlyDeselects", {1, 1}, {1, 2, 3}, false},
        {"LastTwoGive132", {2, 1}, {1, 3, 2}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto* lock = OpenLock<LockSwapBase>("TestSwapLock");
        ASSERT_NE(lock, nullptr);
        TapAndSettle(lock, r.taps[0], 0);
        EXPECT_EQ(lock->m_NowSelect, r.taps[0]);
        EXPECT_EQ(lock->m_Triggers[static_cast<size_t>(r.taps[0])]->color, kGrey);
        TapAndSettle(lock, r.taps[1], 0);
        // -1 means no trigger is selected. The second tap ends the selection whether it swapped
        // two digits or hit the same trigger again.
        EXPECT_EQ(lock->m_NowSelect, -1);
        EXPECT_EQ(lock->m_Triggers[static_cast<size_t>(r.taps[0])]->color, kWhite);
        EXPECT_EQ(lock->m_MyKey, r.digits);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lock->m_Texts[i]->text, std::to_string(r.digits[i]));
        EXPECT_EQ(lock->m_LockOpend, r.open);
        if (r.open) {
            StepSeconds(0.5);
            EXPECT_GT(lock->m_Texts[0]->color.a, 0.05f) << "the digits fade out over 1 s";
            EXPECT_LT(lock->m_Texts[0]->color.a, 0.95f);
            StepSeconds(0.6);
            EXPECT_FLOAT_EQ(lock->m_Texts[0]->color.a, 0);
            // An opened lock leaves its solved state in the chapter's data. Without removing it,
            // the next row would not start from an unsolved lock.
            GameDataManager::m_MissionDic->Remove(lock->m_OpreationName);
        }
        missions->ClearAll();
        Step();
    }
}

// A full turn split over seven values is 360 / 7 = 51.43 degrees, kept as the whole number 51.
// Seven taps therefore add up to -357, three degrees short of a full turn, although the value
// itself is back at 0.
TEST_F(LockEdgeCases, RotateWithSevenValuesTurnsMinus51PerTapAndDrifts) {
    auto* lock = OpenLock<LockRotateBase>("TestRotateLock");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->m_Power, -51);
    engine::RectTransform* dial = Box(lock, "Dial1");
    for (int tap = 1; tap <= 7; ++tap) {
        TapAndSettle(lock, 1, 0.15);
        // The angle is compared as a running total, so tap 7 must read -357 and not an equivalent
        // angle such as 3.
        EXPECT_FLOAT_EQ(dial->localRotationZ(), -51.f * static_cast<float>(tap)) << tap;
    }
    EXPECT_EQ(lock->m_MyKey, (std::vector<int>{0, 0}));
    EXPECT_FALSE(lock->m_LockOpend);
}

TEST_F(LockEdgeCases, MoveStepsAPieceAndBringsItBackAfterTheLastValue) {
    auto* lock = OpenLock<LockMoveBase>("TestMoveLock");
    ASSERT_NE(lock, nullptr);
    engine::RectTransform* piece = Box(lock, "Piece1");
    // The piece climbs 30 units per value. With three values the third tap wraps to value 0, which
    // puts it back at height 0 instead of 90.
    const std::vector<float> heights = {30, 60, 0};
    for (float y : heights) {
        TapAndSettle(lock, 1, 0.15);
        EXPECT_FLOAT_EQ(piece->anchoredPosition().y, y);
    }
}

TEST_F(LockEdgeCases, TextShowsEachValueAndWrapsAfterNine) {
    auto* lock = OpenLock<LockTextBase>("TestTextLock");
    ASSERT_NE(lock, nullptr);
    // Ten taps cover the whole range: tap 9 shows 9, and tap 10 shows 10 % 10 = 0.
    for (int v = 1; v <= 10; ++v) {
        TapAndSettle(lock, 1, 0);
        EXPECT_EQ(lock->m_Texts[1]->text, std::to_string(v % 10));
    }
}

TEST_F(LockEdgeCases, SliderOpensWhenTheCompletingSlideEndsShowingTheKey) {
    auto* lock = OpenLock<LockSliderText>("TestSliderLock");
    ASSERT_NE(lock, nullptr);
    // One tap on strip 0 and two on strip 1 give the key 1, 2. The last tap is sent without
    // settling, so the checks below fall while its slide is still running.
    TapAndSettle(lock, 0);
    TapAndSettle(lock, 1);
    TapTrigger(lock, 1);
    EXPECT_FALSE(lock->m_LockOpend) << "not at the tap";
    // A tap while the completing slide runs turns strip 0 off the key; the decision stands.
    TapTrigger(lock, 0);
    EXPECT_FALSE(lock->m_LockOpend);
    StepSeconds(0.1);
    EXPECT_TRUE(lock->m_LockOpend);
    StepSeconds(0.2);
    // Each digit is 40 units of strip: digit 1 sits at 40 and digit 2 at 80. The late tap would
    // have taken strip 0 to 80, so 40 shows that it did not change the solved picture.
    EXPECT_FLOAT_EQ(Box(lock, "Strip0")->anchoredPosition().y, 40) << "the solved digits stay shown";
    EXPECT_FLOAT_EQ(Box(lock, "Strip1")->anchoredPosition().y, 80);
    // Slides move a strip only vertically; its x must stay where it was laid out.
    EXPECT_FLOAT_EQ(Box(lock, "Strip0")->anchoredPosition().x, -100);
}

TEST(ChessNeighbour, FirstEmptyNeighbourInOrder) {
    struct Row {
        const char* name;
        // The board row by row, cols cells to a row: 0 is an empty cell, -1 is no cell at all, and
        // other values are occupied. A target of -1 means there is nowhere to move.
        std::vector<int> cells;
        int cols, index, target;
    };
    // The rows fix the preference inside each pair: right before left, up before down, up-left
    // before up-right. They also cover the bounds: in ShortLastRow the cells below and down-right
    // of cell 1 would be 4 and 5, past the four cells given, and a column count of 0 must give -1
    // instead of being used as a divisor.
    const std::vector<Row> rows = {
        {"RightBeforeLeft", {0, 1, 0}, 3, 1, 2},
        {"LeftWhenRightIsTaken", {0, 1, 2}, 3, 1, 0},
        {"FirstColumnUpBeforeDown", {0, 9, 1, 9, 0, 9}, 2, 2, 0},
        {"FirstColumnNeverLeft", {9, 0, 1, 9}, 2, 2, 1},  // cell 1 is up-right
        {"LastColumnNeverRight", {1, 0, 0}, 1, 0, 1},
        {"LastColumnRowEndsAtTheEdge", {9, 1, 0, 9}, 2, 1, 2},  // not "right" into the next row
        {"TopRowGoesDown", {1, 9, 0, 9}, 2, 0, 2},
        {"UpLeftThenUpRight", {0, 9, 0, 9, 1, 9}, 3, 4, 0},
        {"DownLeftAndDownRight", {9, 1, 9, 0, 9, 0}, 3, 1, 3},
        {"DownRightLast", {9, 1, 9, 9, 9, 0}, 3, 1, 5},
        {"OffTheBoardIsNoTarget", {-1, 1, -1, -1, -1, -1}, 3, 1, -1},
        {"BottomRowSkipsDown", {9, 9, 9, 1, 9, 9}, 3, 3, -1},
        {"ShortLastRow", {9, 1, 9, 9}, 3, 1, -1},
        {"BadColumnCount", {1, 0}, 0, 0, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(LockChessMoveBase::EmptyNeighbour(r.cells, r.cols, r.index), r.target) << r.name;
}

TEST_F(LockEdgeCases, ChessTapOnACellOffTheBoardOrEmptyDoesNothing) {
    auto* lock = OpenLock<LockChessMoveBase>("TestChessLock");
    ASSERT_NE(lock, nullptr);
    // The board starts as 1 2 0 / 0 -1 3, three cells to a row. Both refused taps must leave it
    // exactly so.
    const std::vector<int> start = lock->m_MyKey;
    TapAndSettle(lock, 4);  // -1
    TapAndSettle(lock, 2);  // empty
    EXPECT_EQ(lock->m_MyKey, start);
    // Cell 1 holds piece 2 and its right neighbour, cell 2, is empty, so the two values trade
    // places: 1 2 0 becomes 1 0 2.
    TapAndSettle(lock, 1);
    EXPECT_EQ(lock->m_MyKey, (std::vector<int>{1, 0, 2, 0, -1, 3}));
    EXPECT_FLOAT_EQ(Box(lock, "Piece2")->anchoredPosition().x, 100) << "piece 2 moved right";
}

// Triggers 0 to 3 mean up, down, left and right on a grid of three columns and two rows. The path
// is 0, 1, 2 along the top row, then down to the finish at cell 5.
TEST_F(LockEdgeCases, MazeSavesEveryStepAndRestartsFromTheSavedCell) {
    auto* lock = OpenLock<LockMazeBase>("TestMazeLock");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->m_NowIndex, 0) << "first visit";
    TapAndSettle(lock, 1);  // a wall
    // The -1 passed here is the fallback for a missing entry, so this shows that a refused step
    // saves nothing.
    EXPECT_EQ(GameDataManager::GetMissionData("TestMazeLockOpenPos", -1), -1);
    TapAndSettle(lock, 3);
    EXPECT_EQ(GameDataManager::GetMissionData("TestMazeLockOpenPos", -1), 1);
    // The authored walls let cell 1 go up, off the maze: refused.
    TapAndSettle(lock, 0);
    EXPECT_EQ(lock->m_NowIndex, 1);
    TapAndSettle(lock, 3);
    EXPECT_EQ(GameDataManager::GetMissionData("TestMazeLockOpenPos", -1), 2);
    EXPECT_FLOAT_EQ(Box(lock, "Token")->anchoredPosition().x, 100);

    // The pointer has to be replaced, since Recreate builds a new lock. It must continue from the
    // saved cell 2, with the token already standing there and no tap needed.
    lock = Recreate<LockMazeBase>("TestMazeLock");
    EXPECT_EQ(lock->m_NowIndex, 2);
    EXPECT_FLOAT_EQ(Box(lock, "Token")->anchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(Box(lock, "Token")->anchoredPosition().y, 50);
    TapAndSettle(lock, 1);
    EXPECT_TRUE(lock->m_LockOpend);
}

TEST_F(LockEdgeCases, MazeCellFromTheSaveOffTheMazeCountsAsNone) {
    // Cells run from 0 to 5, so 6 is the first index past the end. 2x begins with a digit but is
    // not wholly a number, and must not be read as cell 2.
    for (const char* saved : {"6", "99", "-1", "2x", ""}) {
        SCOPED_TRACE(saved);
        GameDataManager::SaveMissionData("TestMazeLockOpenPos", saved);
        auto* lock = Recreate<LockMazeBase>("TestMazeLock");
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->m_NowIndex, 0);
        EXPECT_FLOAT_EQ(Box(lock, "Token")->anchoredPosition().x, -100);
    }
    // 5 is the last cell, the upper bound that must still be accepted.
    GameDataManager::SaveMissionData("TestMazeLockOpenPos", "5");
    EXPECT_EQ(Recreate<LockMazeBase>("TestMazeLock")->m_NowIndex, 5) << "in range is kept";
}

TEST_F(LockEdgeCases, MazeTokenPlacedOnlyWithItsItem) {
    auto* lock = OpenLock<LockMazeBase>("TestMazeLock");
    ASSERT_NE(lock, nullptr);
    engine::Image* nest = lock->m_SetTrigger.get();
    engine::Image* token = lock->m_ItemImage.get();
    // Wrong item: the top strip shows the text, nothing is used.
    GiveItem("TestGemA", true);
    engine::Vector2 point;
    std::string reason;
    // CanReach fills in the point at which a touch really hits the nest. Both taps below reuse it,
    // so they go through the touch path and not straight to the lock's method.
    ASSERT_TRUE(engine::TouchScript::CanReach(nest->gameObject(), point, reason)) << reason;
    TapAt(point);
    EXPECT_TRUE(Bag()->HasItem("TestGemA"));
    EXPECT_TRUE((*UIRoot::Instance)->m_TopText->enabled());
    EXPECT_FALSE(GameDataManager::GetOpreationData("TestMazeLockOpenSetItem"));
    // The token item: saved, used up, the token fades in and the nest stops taking taps.
    GiveItem("TestGem", true);
    TapAt(point);
    EXPECT_TRUE(GameDataManager::GetOpreationData("TestMazeLockOpenSetItem"));
    EXPECT_FALSE(Bag()->HasItem("TestGem"));
    EXPECT_FALSE(nest->raycastTarget);
    StepSeconds(0.5);
    EXPECT_GT(token->color.a, 0.05f) << "it fades in over 1 s";
    EXPECT_LT(token->color.a, 0.95f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(token->color.a, 1);

    // nest and token belong to the earlier lock, so the restored state is read through the new
    // one. The token is at full alpha at once, with no second fade.
    lock = Recreate<LockMazeBase>("TestMazeLock");
    EXPECT_FLOAT_EQ(lock->m_ItemImage->color.a, 1);
    EXPECT_FALSE(lock->m_SetTrigger->raycastTarget);
}

// Two keys that differ only in letter case are kept per slot. Set0 holds the index of the item
// lying in the slot and is cleared when it is taken back; SET0 stays at 1 afterwards. Restoring
// has to go by Set0, or the emptied slot would come back filled.
TEST_F(LockEdgeCases, SetItemTakenBackLeavesTheSlotEmptyWhenTheChapterIsCreatedAgain) {
    auto* lock = OpenLock<LockSetItemBase>("TestSetItemAnyLock");
    ASSERT_NE(lock, nullptr);
    engine::Image* slot = lock->m_Triggers[0].get();
    GiveItem("TestGemB", true);
    TapTrigger(lock, 0);
    EXPECT_EQ(Saved("TestSetItemAnyLockOpenSet0"), "1");
    EXPECT_EQ(Saved("TestSetItemAnyLockOpenSET0"), "1");
    EXPECT_FALSE(Bag()->HasItem("TestGemB"));
    EXPECT_EQ(slot->sprite, lock->m_ItemSprites[1]);
    EXPECT_EQ(engine::RectTransform::Of(slot->gameObject())->sizeDelta(), (engine::Vector2{64, 64})) << "its own size";
    // The item fades in over about a second, so 1.1 s is enough for full alpha before the next tap
    // reverses it.
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(slot->color.a, 1);

    // In this lock a tap on a filled slot hands the item back to the bag, and the slot's key value
    // returns to -1, meaning empty.
    TapTrigger(lock, 0);
    EXPECT_TRUE(Bag()->HasItem("TestGemB"));
    EXPECT_EQ(Saved("TestSetItemAnyLockOpenSet0"), "");
    EXPECT_EQ(Saved("TestSetItemAnyLockOpenSET0"), "1");
    EXPECT_EQ(lock->m_MyKey[0], -1);
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(slot->color.a, 0);

    lock = Recreate<LockSetItemBase>("TestSetItemAnyLock");
    EXPECT_EQ(lock->m_MyKey, (std::vector<int>{-1, -1}));
    EXPECT_FLOAT_EQ(lock->m_Triggers[0]->color.a, 0);
}

TEST_F(LockEdgeCases, SetItemRestoresFilledSlotsAndIgnoresIndexesThatNameNoItem) {
    struct Row {
        const char* lock;
        bool canGet;
    };
    for (Row r : {Row{"TestSetItemLock", false}, Row{"TestSetItemAnyLock", true}}) {
        SCOPED_TRACE(r.lock);
        const std::string key = std::string(r.lock) + "Open";
        // 7 is beyond the lock's items, so slot 0 must be restored as empty, while slot 1 with the
        // valid index 1 is restored as usual. One bad entry must not spoil the other slot.
        GameDataManager::SaveMissionData(key + "Set0", "7");
        GameDataManager::SaveMissionData(key + "Set1", "1");
        auto* lock = Recreate<LockSetItemBase>(r.lock);
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->m_MyKey, (std::vector<int>{-1, 1}));
        EXPECT_FLOAT_EQ(lock->m_Triggers[0]->color.a, 0);
        EXPECT_FLOAT_EQ(lock->m_Triggers[1]->color.a, 1);
        EXPECT_EQ(TakesTaps(lock, 1), r.canGet) << "a filled slot takes taps only when items can be taken back";
        if (r.canGet) {
            EXPECT_EQ(lock->m_Triggers[1]->sprite, lock->m_ItemSprites[1]);
        }
        // The same check below the range: a negative index must not be used to look up an item
        // either.
        GameDataManager::SaveMissionData(key + "Set0", "-3");
        EXPECT_EQ(Recreate<LockSetItemBase>(r.lock)->m_MyKey[0], -1);
    }
}

// TestGemB is item 1, so slot 0 refuses it and slot 1 takes it. The refusal must leave no trace:
// the item stays in the bag and no SET0 entry is written.
TEST_F(LockEdgeCases, SetItemWithoutTakeBackAcceptsOnlyItsOwnItem) {
    auto* lock = OpenLock<LockSetItemBase>("TestSetItemLock");
    ASSERT_NE(lock, nullptr);
    TapTrigger(lock, 0);  // nothing selected
    GiveItem("TestGemB", true);
    TapTrigger(lock, 0);
    EXPECT_EQ(lock->m_MyKey[0], -1);
    EXPECT_TRUE(Bag()->HasItem("TestGemB"));
    EXPECT_EQ(Saved("TestSetItemLockOpenSET0"), "<absent>");
    TapTrigger(lock, 1);
    EXPECT_EQ(lock->m_MyKey[1], 1);
    EXPECT_FALSE(Bag()->HasItem("TestGemB"));
    EXPECT_FALSE(TakesTaps(lock, 1));
    EXPECT_EQ(Saved("TestSetItemLockOpenSet1"), "1");
    EXPECT_EQ(Saved("TestSetItemLockOpenSET1"), "1");
}

// A maze with no walls at all: only the grid's own edges stop the token, on every side, with no
// wrap into the next or the previous row.
TEST_F(LockEdgeCases, MazeWithoutWallsStopsAtEveryEdgeOfTheGrid) {
    auto* lock = OpenLock<LockMazeBase>("TestMazeLock");
    ASSERT_NE(lock, nullptr);
    // Three columns, two rows: 0 1 2 over 3 4 5.
    lock->m_MazeInfos.assign(6, MazePointInfo{});
    for (auto& cell : lock->m_MazeInfos) cell.m_CanMove = {true, true, true, true};
    // No cell has index -1, so stepping onto any cell, the usual finish included, cannot open the
    // lock and cut the table short.
    lock->m_FinishIndex = -1;
    // The order matters: these values are passed as trigger indexes, where 0 is up and 3 is right.
    enum { Up, Down, Left, Right };
    struct Move {
        int from, direction, to;
    };
    // All six cells in all four directions. A refused move has equal from and to: going right from
    // 2 must stay at 2, although 3 is the next index, and going left from 3 must not land on 2.
    const Move moves[] = {
        {0, Up, 0},    {0, Left, 0},  {0, Right, 1}, {0, Down, 3},  {1, Up, 1},    {1, Left, 0},
        {1, Right, 2}, {1, Down, 4},  {2, Up, 2},    {2, Right, 2}, {2, Left, 1},  {2, Down, 5},
        {3, Left, 3},  {3, Down, 3},  {3, Up, 0},    {3, Right, 4}, {4, Down, 4},  {4, Up, 1},
        {4, Left, 3},  {4, Right, 5}, {5, Right, 5}, {5, Down, 5},  {5, Up, 2},    {5, Left, 4},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE("from " + std::to_string(m.from) + " direction " + std::to_string(m.direction));
        lock->m_NowIndex = m.from;
        // The saved cell is set along with the live one. A refused move need not save anything, so
        // without this the check below could read the cell left by the previous row.
        GameDataManager::SaveMissionData("TestMazeLockOpenPos", std::to_string(m.from));
        lock->Btn_TriggerClick(m.direction);
        EXPECT_EQ(lock->m_NowIndex, m.to);
        EXPECT_EQ(GameDataManager::GetMissionData("TestMazeLockOpenPos", -1), m.to);
    }
    EXPECT_FALSE(lock->m_LockOpend);
}

// The kinds that cycle a value per trigger: the last trigger runs through its whole range and wraps
// to 0, the first stays, and indexes beside the triggers change nothing.
TEST_F(LockEdgeCases, CyclingKindsWrapAtTheEndOfTheirRangeAndIgnoreIndexesBesideTheTriggers) {
    struct Kind {
        const char* lock;
        int values;
        // Each kind has its own m_MyKey, so each row brings a cast to its own type. The cast is
        // unchecked: the lock name and the type in a row must match.
        std::function<std::vector<int>&(LockBase*)> key;
    };
    const Kind kinds[] = {
        {"TestSpriteLock", 3, [](LockBase* l) -> std::vector<int>& { return static_cast<LockSpriteBase*>(l)->m_MyKey; }},
        {"TestSliderLock", 10, [](LockBase* l) -> std::vector<int>& { return static_cast<LockSliderText*>(l)->m_MyKey; }},
        {"TestRotateLock", 7, [](LockBase* l) -> std::vector<int>& { return static_cast<LockRotateBase*>(l)->m_MyKey; }},
        {"TestTextLock", 10, [](LockBase* l) -> std::vector<int>& { return static_cast<LockTextBase*>(l)->m_MyKey; }},
        {"TestMoveLock", 3, [](LockBase* l) -> std::vector<int>& { return static_cast<LockMoveBase*>(l)->m_MyKey; }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.lock);
        LockBase* lock = OpenLock(k.lock);
        ASSERT_NE(lock, nullptr);
        // A reference, not a copy, so every later comparison sees the lock's current values. It
        // must not be used once this lock is gone.
        std::vector<int>& key = k.key(lock);
        ASSERT_EQ(key, (std::vector<int>{0, 0}));
        for (int tap = 1; tap <= k.values; ++tap) {
            lock->Btn_TriggerClick(1);
            StepSeconds(0.15);
            // With 3 values, taps 1, 2, 3 give 1, 2, 0. Entry 0 staying at 0 shows that a tap
            // turns only its own trigger.
            EXPECT_EQ(key, (std::vector<int>{0, tap % k.values})) << "tap " << tap;
        }
        // With two triggers, -1 and 2 are the nearest indexes outside the valid 0 and 1. They are
        // passed directly to the handler, as no trigger exists that could be tapped for them.
        for (int beside : {-1, 2}) {
            lock->Btn_TriggerClick(beside);
            EXPECT_EQ(key, (std::vector<int>{0, 0})) << "index " << beside;
        }
        missions->ClearAll();
        Step();
    }
}

}  // namespace
