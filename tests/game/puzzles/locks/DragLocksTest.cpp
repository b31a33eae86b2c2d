/*
 * Plays three drag puzzles, a disc tower, a jigsaw and a joystick, and checks their moves, their
 * saved state and when they open. Many tests push real pointer input, which an object receives
 * only if TouchScript can reach it; others place a box and call the drop handler directly to hit
 * an exact offset. Both ways end in the same lock methods, which update the part, write to
 * GameDataManager and compare the state with the key. Saved entries matter across tests of
 * restoring: Recreate builds the lock anew from them, so pointers to the earlier lock and its
 * parts must be fetched again. The last tests cover keys whose numbers have several digits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/core/Application.h"
#include "engine/input/TouchScript.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameDataManager.h"
#include "game/puzzles/locks/KeySequence.h"
#include "game/puzzles/locks/LockClickBase.h"
#include "game/puzzles/locks/LockHanoiTowerBase.h"
#include "game/puzzles/locks/LockJigsawBase.h"
#include "game/puzzles/locks/LockRockerBase.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_Bag.h"
#include "tests/game/puzzles/LockWorld.h"

namespace {

using testing_support::LockWorld;

// Reports a missing entry as a visible text, so a failed comparison shows the difference between
// no entry and a wrong one.
std::string Saved(const std::string& key) {
    const std::string* value = GameDataManager::m_MissionDic->Find(key);
    return value ? *value : "<absent>";
}

// Looks up the box an object already has; it creates nothing.
engine::RectTransform* Box(const engine::Component* c) { return engine::RectTransform::Of(c->gameObject()); }
engine::RectTransform* Box(const engine::GameObject* g) { return engine::RectTransform::Of(g); }

// Screen pixels per unit of the box's own space (the canvas scale, the pop-up layer's...).
float WorldScale(const engine::RectTransform* rt) {
    // Measures the bottom edge, from corner 0 to corner 3, as a distance, so a rotated box gives
    // the same scale. A box without width yields 1, which avoids a division by zero.
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    const engine::Rect r = rt->rect();
    return r.width > 0 ? engine::Vector2::Distance({c[0].x, c[0].y}, {c[3].x, c[3].y}) / r.width : 1.f;
}

// The centre of an object's box on the screen.
engine::Vector2 Centre(const engine::GameObject* g) {
    engine::RectTransform* rt = Box(g);
    // The rect is relative to the pivot, so its middle is the centre for any pivot, which the
    // box's position is not.
    const engine::Rect r = rt->rect();
    return rt->TransformPoint({r.x + r.width / 2, r.y + r.height / 2});
}

class DragLocks : public LockWorld {
protected:
    // A finger drag from the object's centre to a screen point, through the input queue; false,
    // with a failure, when the object cannot be pressed.
    bool DragObject(const engine::GameObject* object, engine::Vector2 to, int frames = 8) {
        engine::Vector2 from;
        std::string reason;
        // CanReach fills in the point to press, or the reason why there is none.
        if (!engine::TouchScript::CanReach(object, from, reason)) {
            ADD_FAILURE() << "cannot press " << object->name() << ": " << reason;
            return false;
        }
        Drag(from, to, frames);
        Step(2);  // the drop's layout has run
        return true;
    }
    // Asks the same question as DragObject but records no failure, so tests can expect the answer
    // false.
    bool TakesDrags(const engine::GameObject* object) {
        engine::Vector2 at;
        std::string reason;
        return engine::TouchScript::CanReach(object, at, reason);
    }
    bool TapObject(const engine::GameObject* object) {
        engine::Vector2 at;
        std::string reason;
        if (!engine::TouchScript::CanReach(object, at, reason)) {
            ADD_FAILURE() << "cannot tap " << object->name() << ": " << reason;
            return false;
        }
        // Unlike DragObject this adds no steps after the input; callers wait as long as their
        // effect needs.
        TapAt(at);
        return true;
    }
};

// ---- Hanoi tower ----

class HanoiTest : public DragLocks {
protected:
    LockHanoiTowerBase* lock = nullptr;
    void SetUp() override {
        DragLocks::SetUp();
        lock = OpenLock<LockHanoiTowerBase>("TestHanoiLock");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the lock
        // without a null check.
        ASSERT_NE(lock, nullptr);
        Step(2);
    }
    // Discs are numbered by their place in m_Parts; a number out of range throws instead of
    // reading past the end.
    HanoiTowerPart* Disc(int n) { return lock->m_Parts.at(static_cast<size_t>(n)).get(); }
    engine::RectTransform* Column(int i) { return lock->m_Infos.at(static_cast<size_t>(i)).m_VerticalLayout.get(); }
    // Lists a column's disc keys from the bottom up, the last being the top disc. An empty
    // reference shows as -1.
    std::vector<int> Stack(int i) {
        std::vector<int> keys;
        for (const auto& d : lock->m_Infos.at(static_cast<size_t>(i)).m_MyKey) keys.push_back(d ? d->m_Key : -1);
        return keys;
    }
    // A drop straight onto a column's centre.
    bool MoveDisc(int n, int column) { return DragObject(Disc(n)->gameObject(), Centre(Column(column)->gameObject())); }
};

TEST_F(HanoiTest, StartsWithTheTemplateStackAndOnlyTheTopDiscTakesDrags) {
    EXPECT_EQ(Stack(0), (std::vector<int>{0, 1, 2}));
    // Only the last entry of the stack, the top disc, may be reachable; dragging one from below
    // would break the order in m_MyKey.
    EXPECT_TRUE(TakesDrags(Disc(2)->gameObject()));
    EXPECT_FALSE(TakesDrags(Disc(1)->gameObject()));
    EXPECT_FALSE(TakesDrags(Disc(0)->gameObject()));
    // The first child is drawn at the top of the column.
    EXPECT_GT(Centre(Disc(2)->gameObject()).y, Centre(Disc(1)->gameObject()).y);
    EXPECT_GT(Centre(Disc(1)->gameObject()).y, Centre(Disc(0)->gameObject()).y);
}

struct DropCase {
    const char* name;
    float columnX[3];        // the columns' x in the lock's space
    engine::Vector2 drop;    // where the top disc (2) is dropped, in the lock's space
    int column;              // where it ends; 0 is where it came from
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class HanoiDrop : public HanoiTest, public ::testing::WithParamInterface<DropCase> {};

// Columns are 120 wide and 200 high at y -40: a drop counts within 60 across and 150 up or down.
TEST_P(HanoiDrop, ChoosesTheColumnByScanningFromTheLeft) {
    const DropCase& c = GetParam();
    // The columns move after the lock has opened, which works because the drop zones are computed
    // anew at each drop.
    for (int i = 0; i < 3; ++i) Box(Column(i)->gameObject())->SetAnchoredPosition({c.columnX[i], -40});
    // Places the disc and calls the drop method directly, since a finger drag could not hit limits
    // such as 109 and 111 as exactly. The case's point is in the lock's space and has to become a
    // world position first.
    engine::Transform::Of(Disc(2)->gameObject())->SetPosition(
        {Box(lock)->TransformPoint(c.drop).x, Box(lock)->TransformPoint(c.drop).y, 0});
    lock->ChargeMove(Disc(2));
    EXPECT_EQ(Disc(2)->m_ColIndex, c.column);
    // The disc's column index, its parent and the column's key list have to agree after a drop,
    // whether the disc moved or went back.
    EXPECT_EQ(Box(Disc(2))->parent(), Column(c.column));
    EXPECT_EQ(Disc(2)->gameObject()->GetSiblingIndex(), 0u) << "drawn on top of its stack";
    EXPECT_EQ(Stack(c.column).back(), 2);
    if (c.column != 0) {
        EXPECT_EQ(Stack(0), (std::vector<int>{0, 1}));
        EXPECT_TRUE(Disc(1)->m_Trigger->raycastTarget) << "the new top of the column it left";
    } else {
        EXPECT_EQ(Stack(0), (std::vector<int>{0, 1, 2}));
        EXPECT_FALSE(Disc(1)->m_Trigger->raycastTarget);
    }
}

// A column at x 0 takes -60 to 60 with its edges, and -90 falls between two columns. Upwards the
// limit is -40 + 150 = 110, so 109 counts and 111 does not; downwards it is -190. In the overlap
// case x -200 lies in both -240 to -120 and -210 to -90, and the later column wins. In the last
// case the column at 180 begins at 120, right of the point, so the column at -170 is not looked
// at.
INSTANTIATE_TEST_SUITE_P(
    Drops, HanoiDrop,
    ::testing::Values(DropCase{"OnTheMiddleColumn", {-180, 0, 180}, {0, -40}, 1},
                      DropCase{"AtTheMiddleColumnsEdge", {-180, 0, 180}, {60, -40}, 1},
                      DropCase{"BetweenTwoColumns", {-180, 0, 180}, {-90, -40}, 0},
                      DropCase{"ThreeQuartersOfTheHeightAbove", {-180, 0, 180}, {0, 109}, 1},
                      DropCase{"FarAboveAColumn", {-180, 0, 180}, {0, 111}, 0},
                      DropCase{"BelowAColumn", {-180, 0, 180}, {180, -191}, 0},
                      DropCase{"OnItsOwnColumn", {-180, 0, 180}, {-180, -40}, 0},
                      // Overlapping columns: the last scanned one that holds the point.
                      DropCase{"WhereTwoColumnsOverlap", {-180, -150, 180}, {-200, -40}, 1},
                      // The scan stops at the first column starting right of the point, even when a
                      // later one would hold it.
                      DropCase{"ScanStopsAtAColumnFurtherRight", {-180, 180, -170}, {-200, -40}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HanoiTest, ADiscGoesOnTopOfAnotherAndTheOneBelowStopsTakingDrags) {
    ASSERT_TRUE(MoveDisc(2, 1));
    ASSERT_TRUE(MoveDisc(1, 1));  // a larger disc on a smaller one
    // No rule on disc size exists: the list reads from the bottom, so the larger disc 1 now lies
    // on disc 2.
    EXPECT_EQ(Stack(1), (std::vector<int>{2, 1}));
    EXPECT_EQ(Disc(1)->gameObject()->GetSiblingIndex(), 0u);
    EXPECT_FALSE(TakesDrags(Disc(2)->gameObject()));
    EXPECT_TRUE(TakesDrags(Disc(1)->gameObject()));
    // Disc 0 is alone in the first column now and has become its top.
    EXPECT_TRUE(TakesDrags(Disc(0)->gameObject()));
    EXPECT_GT(Centre(Disc(1)->gameObject()).y, Centre(Disc(2)->gameObject()).y);
}

TEST_F(HanoiTest, ADiscDroppedOutsideEveryZoneReturnsIntoItsColumn) {
    const engine::Vector2 before = Centre(Disc(2)->gameObject());
    // 400 pixels above the column's centre, well past the height at which a drop still counts.
    const engine::Vector2 far = Centre(Column(1)->gameObject()) + engine::Vector2{0, 400};
    ASSERT_TRUE(DragObject(Disc(2)->gameObject(), far));
    EXPECT_EQ(Stack(0), (std::vector<int>{0, 1, 2}));
    // If the flag stayed set, the column's layout would skip the disc and leave it where it was
    // dropped.
    EXPECT_FALSE(Disc(2)->m_LayoutElement->m_IgnoreLayout);
    const engine::Vector2 after = Centre(Disc(2)->gameObject());
    EXPECT_NEAR(after.x, before.x, 0.01);
    EXPECT_NEAR(after.y, before.y, 0.01);
}

// The zones are taken at the drop: right after the pop-up has moved.
TEST_F(HanoiTest, ZonesFollowThePopUpWhenItMoves) {
    // Copied before the move, because the drop overwrites the zone in place.
    const engine::Vector2 zoneAtStart = lock->m_Infos[1].m_MinPos;
    Box(lock)->SetAnchoredPosition(Box(lock)->anchoredPosition() + engine::Vector2{150, 60});
    Step(2);
    ASSERT_TRUE(MoveDisc(2, 1));
    EXPECT_EQ(Stack(1), (std::vector<int>{2}));
    const LockHaoiTowerInfo& zone = lock->m_Infos[1];
    // The shift is 150 units; asking for more than 100 proves that the zone moved, and the next
    // checks pin its middle to the column's position.
    EXPECT_GT(zone.m_MinPos.x, zoneAtStart.x + 100);
    EXPECT_NEAR((zone.m_MinPos.x + zone.m_MaxPos.x) / 2, Column(1)->position().x, 0.01);
    EXPECT_NEAR((zone.m_MinPos.y + zone.m_MaxPos.y) / 2, Column(1)->position().y, 0.01);
}

TEST_F(HanoiTest, SolvedByPointerDragsThenNoDiscTakesDrags) {
    // Column 2 must hold 0, 1, 2 from the bottom.
    for (auto [disc, column] : std::vector<std::pair<int, int>>{{2, 1}, {1, 1}, {0, 2}, {1, 2}}) {
        ASSERT_TRUE(MoveDisc(disc, column));
        EXPECT_FALSE(lock->m_LockOpend);
    }
    ASSERT_TRUE(MoveDisc(2, 2));
    EXPECT_EQ(Stack(2), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(lock->m_LockOpend);
    EXPECT_TRUE(GameDataManager::GetOpreationData("TestHanoiLockOpen"));
    for (int n = 0; n < 3; ++n) EXPECT_FALSE(Disc(n)->m_Trigger->raycastTarget) << n;
}

TEST_F(DragLocks, HanoiFoundOpenStacksEachColumnsKeyFromTheBottom) {
    // Has to be saved before the lock is opened, since the lock reads it while being set up.
    GameDataManager::SaveOperationData("TestHanoiLockOpen");
    auto* lock = OpenLock<LockHanoiTowerBase>("TestHanoiLock");
    ASSERT_NE(lock, nullptr);
    Step(2);
    engine::RectTransform* column = lock->m_Infos[2].m_VerticalLayout.get();
    // Asserted before the children are read by index.
    ASSERT_EQ(column->childCount(), 3u);
    // The last key entry is the layout's first child, drawn at the top.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(column->GetChild(i)->gameObject()->name(), "Disc" + std::to_string(2 - i));
    EXPECT_GT(Centre(lock->m_Parts[2]->gameObject()).y, Centre(lock->m_Parts[0]->gameObject()).y);
    EXPECT_EQ(lock->m_Infos[0].m_VerticalLayout->childCount(), 0u);
    for (const auto& disc : lock->m_Parts) EXPECT_FALSE(disc->m_Trigger->raycastTarget);
}

// ---- Jigsaw ----

class JigsawTest : public DragLocks {
protected:
    LockJigsawBase* Open(const char* name = "TestJigsawLock") {
        auto* lock = OpenLock<LockJigsawBase>(name);
        if (lock) Step(2);
        return lock;
    }
    // Pieces count from 1 as in their item names, while m_Parts counts from 0. Number 0 wraps to a
    // huge index, and at() throws.
    static JigsawPart* Piece(LockJigsawBase* lock, size_t n) { return lock->m_Parts.at(n - 1).get(); }
    // Goes the way a player does: the item is selected in the bag and the board is tapped. The
    // wait lets the piece finish appearing before a test drags it.
    void Place(LockJigsawBase* lock, const std::string& item) {
        GiveItem(item, true);
        TapObject(lock->gameObject()->FindChild("Board"));
        StepSeconds(1.1);
    }
    // A finger drag from the piece's centre by the screen distance that moves it to this anchored
    // position: a piece that follows the finger ends exactly there.
    bool DragPieceTo(JigsawPart* piece, engine::Vector2 anchored, int frames = 10) {
        engine::RectTransform* rt = Box(piece);
        const engine::Vector2 now = rt->anchoredPosition();
        engine::Vector2 from;
        std::string reason;
        if (!engine::TouchScript::CanReach(piece->gameObject(), from, reason)) {
            ADD_FAILURE() << "cannot press " << piece->name() << ": " << reason;
            return false;
        }
        // Anchored positions are in units of the box's space and the pointer moves in pixels. At a
        // scale of 2, a way of 90 units needs a drag of 180 pixels.
        const float s = WorldScale(rt);
        Drag(from, from + engine::Vector2{(anchored.x - now.x) * s, (anchored.y - now.y) * s}, frames);
        Step(2);
        return true;
    }
};

// The piece follows the finger at any screen size and inside a pop-up layer that is scaled.
struct FollowCase {
    const char* name;
    int width, height;
    float popScale;
    float screenPerUnit;  // what the box's units come to on the screen
};

void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class JigsawFollow : public JigsawTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(JigsawFollow, ThePieceEndsWhereTheFingerEnds) {
    const FollowCase& c = GetParam();
    // Set before the lock opens, followed by two frames for the canvas to take the new scale.
    engine::Screen::SetSize(c.width, c.height);
    Step(2);
    auto* lock = Open("TestJigsawFreeLock");
    ASSERT_NE(lock, nullptr);
    UIRoot::Instance->get()->m_PopScaleTrans->SetLocalScale({c.popScale, c.popScale, 1});
    Step(2);
    JigsawPart* piece = Piece(lock, 1);
    // Guards the table itself: with a wrong scale the drag checks would pass or fail for another
    // reason.
    ASSERT_NEAR(WorldScale(Box(piece)), c.screenPerUnit, 0.01f)
        << "the case scales the box as it says";
    // Both offsets exceed the snap tolerance of 10, so the piece stays under the finger instead of
    // jumping to its target.
    const engine::Vector2 aim = piece->m_RegionPos + engine::Vector2{-90, 60};  // beyond the snap
    ASSERT_TRUE(DragPieceTo(piece, aim));
    const engine::Vector2 at = Box(piece)->anchoredPosition();
    EXPECT_NEAR(at.x, aim.x, 0.5f);
    EXPECT_NEAR(at.y, aim.y, 0.5f);
    ASSERT_TRUE(DragPieceTo(piece, piece->m_RegionPos, 3));
    EXPECT_TRUE(piece->m_Complete) << "a short drag onto the target snaps";
}

// The canvas takes the smaller ratio to 1136 x 640. For 800 x 600 that is the width, 800 / 1136 or
// about 0.70, against 0.94 for the height. For 1920 x 1080 it is 1080 / 640 = 1.6875, and the
// pop-up scale of 0.8 makes it 1.35.
INSTANTIATE_TEST_SUITE_P(Scales, JigsawFollow,
                         ::testing::Values(FollowCase{"Reference", 1136, 640, 1, 1}, FollowCase{"Doubled", 2272, 1280, 1, 2},
                                           FollowCase{"Small4by3", 800, 600, 1, 800.f / 1136},  // narrower than 16:9: width matched
                                           FollowCase{"PopUpScaled", 1136, 640, 0.6f, 0.6f},
                                           FollowCase{"LargeAndScaled", 1920, 1080, 0.8f, 1.35f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SnapCase {
    // Offset from the piece's target at the moment of the drop.
    float dx, dy;
    bool snaps;
};

void PrintTo(const SnapCase& c, std::ostream* os) { *os << "(" << c.dx << ", " << c.dy << ")"; }

// A test name from a drag offset: (-10.5, 10) reads "xMinus10_5_y10".
std::string OffsetName(float dx, float dy) {
    std::ostringstream text;
    text << "x" << dx << "_y" << dy;
    std::string name;
    // gtest allows only letters, digits and underscores in a test name, so the minus sign and the
    // decimal point have to be replaced.
    for (char c : text.str()) {
        if (c == '-') name += "Minus";
        else name += c == '.' ? '_' : c;
    }
    return name;
}

class JigsawSnap : public JigsawTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(JigsawSnap, SnapsWithinTenOnBothAxes) {
    const SnapCase& c = GetParam();
    auto* lock = Open("TestJigsawFreeLock");
    ASSERT_NE(lock, nullptr);
    JigsawPart* piece = Piece(lock, 1);
    const engine::Vector2 target = piece->m_RegionPos;
    Box(piece)->SetAnchoredPosition({target.x + c.dx, target.y + c.dy});
    engine::PointerEventData data;
    // Called with blank event data: the decision depends on where the box stands, not on the
    // pointer.
    piece->OnEndDrag(data);
    // The place of the drop is saved even when the piece snaps, so a completed piece has an entry
    // that differs from its target.
    EXPECT_EQ(Saved("TestJigsawFreeLockPiece1PosX"), JigsawPart::FloatText(target.x + c.dx));
    EXPECT_EQ(piece->m_Complete, c.snaps);
    EXPECT_EQ(GameDataManager::GetOpreationData("TestJigsawFreeLockPiece1Complete"), c.snaps);
    EXPECT_EQ(piece->m_Trigger->raycastTarget, !c.snaps);
    EXPECT_EQ(lock->m_LockOpend, c.snaps) << "its one piece";
    // Longer than the 0.1 s snap, so the piece has arrived and can be compared exactly.
    StepSeconds(0.15);
    const engine::Vector2 at = Box(piece)->anchoredPosition();
    if (c.snaps) {
        EXPECT_EQ(at, target) << "exactly onto the target in 0.1 s";
    } else {
        EXPECT_EQ(at, (engine::Vector2{target.x + c.dx, target.y + c.dy}));
    }
}

// The tolerance includes 10 itself and holds for each axis alone: (-10.5, 10) fails on x although
// y would do. A diagonal of (10, 10) still snaps, so the distance to the target plays no part.
INSTANTIATE_TEST_SUITE_P(Tolerance, JigsawSnap,
                         ::testing::Values(SnapCase{10, 10, true}, SnapCase{-10, -10, true}, SnapCase{0, 0, true},
                                           SnapCase{10.5f, 0, false}, SnapCase{0, 10.5f, false},
                                           SnapCase{-10.5f, 10, false}),
                         [](const auto& info) { return OffsetName(info.param.dx, info.param.dy); });

TEST(JigsawFloatText, SavesUpToSevenSignificantDigitsInvariantly) {
    EXPECT_EQ(JigsawPart::FloatText(100), "100");
    EXPECT_EQ(JigsawPart::FloatText(-12.5f), "-12.5");
    // Digits are counted from the first one that is not zero, so a third keeps seven places after
    // the point, while 1234567.8 has no room for a fraction and is rounded up.
    EXPECT_EQ(JigsawPart::FloatText(1.0f / 3.0f), "0.3333333");
    EXPECT_EQ(JigsawPart::FloatText(1234567.8f), "1234568");
}

TEST_F(JigsawTest, PiecesPlacedFromTheBagAreRestoredAtTheirLastDrop) {
    auto* lock = Open();
    ASSERT_NE(lock, nullptr);
    // Until its item has been placed, a piece is transparent and takes no touches.
    EXPECT_FALSE(TakesDrags(Piece(lock, 1)->gameObject())) << "hidden until placed";
    Place(lock, "TestPiece2");
    EXPECT_TRUE(GameDataManager::GetOpreationData("SetTestJigsawLockPiece2"));
    EXPECT_FALSE(Bag()->HasItem("TestPiece2"));
    EXPECT_FLOAT_EQ(Piece(lock, 2)->m_Trigger->color.a, 1);
    // The last child is drawn over its siblings, so a piece just placed is not covered by the
    // others.
    EXPECT_EQ(Piece(lock, 2)->gameObject()->GetSiblingIndex(), lock->gameObject()->childCount() - 1);
    ASSERT_TRUE(DragPieceTo(Piece(lock, 2), {-50, -20}));
    EXPECT_EQ(Saved("TestJigsawLockPiece2PosX"), "-50");
    EXPECT_EQ(Saved("TestJigsawLockPiece2PosY"), "-20");
    Place(lock, "TestPiece1");  // placed, never dragged

    // Every piece is looked up again through the new lock. The cast gives null if something else
    // came back, which the next line catches.
    lock = dynamic_cast<LockJigsawBase*>(Recreate("TestJigsawLock"));
    ASSERT_NE(lock, nullptr);
    Step(2);
    EXPECT_EQ(Box(Piece(lock, 2))->anchoredPosition(), (engine::Vector2{-50, -20}));
    EXPECT_TRUE(TakesDrags(Piece(lock, 2)->gameObject()));
    // Placing alone saves no position, so the restored piece falls back to the one in the
    // template.
    EXPECT_EQ(Box(Piece(lock, 1))->anchoredPosition(), (engine::Vector2{-200, 100})) << "its template position";
    EXPECT_TRUE(TakesDrags(Piece(lock, 1)->gameObject()));
}

TEST_F(JigsawTest, AnUnplacedPieceStaysHiddenAfterARestart) {
    auto* lock = Open();
    Place(lock, "TestPiece2");
    lock = dynamic_cast<LockJigsawBase*>(Recreate("TestJigsawLock"));
    ASSERT_NE(lock, nullptr);
    EXPECT_FLOAT_EQ(Piece(lock, 1)->m_Trigger->color.a, 0);
    // Transparency alone would not keep a hidden piece from catching touches, so both are checked.
    EXPECT_FALSE(Piece(lock, 1)->m_Trigger->raycastTarget);
    EXPECT_FLOAT_EQ(Piece(lock, 2)->m_Trigger->color.a, 1);
}

TEST_F(JigsawTest, WithoutPlacementPiecesAreRestoredFromTheirSavedPosition) {
    auto* lock = Open("TestJigsawFreeLock");
    ASSERT_NE(lock, nullptr);
    // This lock needs no item to show its piece, so the saved position has to be applied without
    // any placed entry.
    ASSERT_TRUE(DragPieceTo(Piece(lock, 1), {-120, 30}));
    lock = dynamic_cast<LockJigsawBase*>(Recreate("TestJigsawFreeLock"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(Box(Piece(lock, 1))->anchoredPosition(), (engine::Vector2{-120, 30}));
}

// The drop position is saved before the snap; a complete piece still comes back on its target.
TEST_F(JigsawTest, ACompletePieceIsRestoredOnItsTarget) {
    auto* lock = Open();
    Place(lock, "TestPiece1");
    ASSERT_TRUE(DragPieceTo(Piece(lock, 1), Piece(lock, 1)->m_RegionPos + engine::Vector2{8, -6}));
    ASSERT_TRUE(Piece(lock, 1)->m_Complete);
    // The saved x is 8 units off the target. Restoring from it alone would leave the piece beside
    // its place, so the completed state has to win.
    EXPECT_EQ(Saved("TestJigsawLockPiece1PosX"), JigsawPart::FloatText(Piece(lock, 1)->m_RegionPos.x + 8));
    lock = dynamic_cast<LockJigsawBase*>(Recreate("TestJigsawLock"));
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(Piece(lock, 1)->m_Complete);
    EXPECT_EQ(Box(Piece(lock, 1))->anchoredPosition(), Piece(lock, 1)->m_RegionPos);
    EXPECT_FALSE(Piece(lock, 1)->m_Trigger->raycastTarget);
    EXPECT_FLOAT_EQ(Piece(lock, 1)->m_Trigger->color.a, 1);
}

TEST_F(JigsawTest, ASavedPositionThatIsNotAFiniteNumberTakesTheTemplatePosition) {
    // Covers values that are not finite, one too large for a float, trailing letters and a decimal
    // comma.
    for (const char* bad : {"nan", "inf", "-inf", "1e40", "12abc", "", "1,5"}) {
        GameDataManager::SaveMissionData("TestJigsawFreeLockPiece1PosX", bad);
        // The axes are judged separately: y is readable and gives 7.25, while x falls back to the
        // template's -200.
        GameDataManager::SaveMissionData("TestJigsawFreeLockPiece1PosY", "7.25");
        auto* lock = dynamic_cast<LockJigsawBase*>(Recreate("TestJigsawFreeLock"));
        ASSERT_NE(lock, nullptr) << bad;
        EXPECT_EQ(Box(Piece(lock, 1))->anchoredPosition(), (engine::Vector2{-200, 7.25f})) << bad;
    }
}

TEST_F(JigsawTest, ItemsWithoutAPieceNumberAreIgnored) {
    auto* lock = Open();
    ASSERT_NE(lock, nullptr);
    // The lock has two pieces, so 0 and 3 are out of range. The others have letters, a sign or no
    // digits where the number belongs, and the last one is too large for an integer.
    for (const char* item : {"TestPiece0", "TestPiece3", "TestPieceX", "TestPiece1x", "TestPiece", "TestPiece-1",
                             "TestPiece99999999999999999999"}) {
        GiveItem(item, true);
        TapObject(lock->gameObject()->FindChild("Board"));
        EXPECT_TRUE(Bag()->IsSelect(item)) << item << " stays selected in the bag";
        EXPECT_TRUE(log().Contains("names no piece", engine::LogLevel::Warning)) << item;
        // Cleared after each item so that each has to cause its own warning, and so that the count
        // of zero further down starts from an empty log.
        log().Clear();
        Bag()->UseItem(true);
    }
    GiveItem("TestGemA", true);  // no prefix: nothing, not even a warning
    TapObject(lock->gameObject()->FindChild("Board"));
    EXPECT_TRUE(Bag()->IsSelect("TestGemA"));
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 0u);
    for (const auto& piece : lock->m_Parts) EXPECT_FALSE(piece->m_Trigger->raycastTarget);
}

TEST_F(JigsawTest, SolvedByPointerDragsAcrossARestartOfTheChapter) {
    auto* lock = Open();
    Place(lock, "TestPiece1");
    ASSERT_TRUE(DragPieceTo(Piece(lock, 1), Piece(lock, 1)->m_RegionPos + engine::Vector2{5, 5}));
    EXPECT_FALSE(lock->m_LockOpend);
    // The first piece's completion must come from the saved data: the lock opens below after only
    // the second piece is dropped.
    lock = dynamic_cast<LockJigsawBase*>(Recreate("TestJigsawLock"));
    ASSERT_NE(lock, nullptr);
    Place(lock, "TestPiece2");
    // Within 10 on both axes, so the drop snaps and completes the last piece. The lock opens at
    // the drop, before the piece has finished sliding.
    ASSERT_TRUE(DragPieceTo(Piece(lock, 2), Piece(lock, 2)->m_RegionPos + engine::Vector2{-9, 3}));
    EXPECT_TRUE(lock->m_LockOpend);
    EXPECT_TRUE(GameDataManager::GetOpreationData("TestJigsawLockOpen"));
    StepSeconds(0.2);
    EXPECT_EQ(Box(Piece(lock, 2))->anchoredPosition(), Piece(lock, 2)->m_RegionPos);
}

// ---- Joystick ----

class RockerTest : public DragLocks {
protected:
    LockRockerBase* lock = nullptr;
    RockerPart* knob = nullptr;
    void SetUp() override {
        DragLocks::SetUp();
        lock = OpenLock<LockRockerBase>("TestRockerLock");
        ASSERT_NE(lock, nullptr);
        knob = lock->m_Rocker.get();
        ASSERT_NE(knob, nullptr);
        Step(2);
    }
    // Cells count row by row from the upper left. With three columns the centre is 1 + 3 x 1 = 4
    // and the cell to its right is 5.
    int Cell() const { return knob->m_NowColIndex + knob->m_ColCount * knob->m_NowRowIndex; }
    // A finger drag of the knob by this many units of its parent.
    bool DragKnob(engine::Vector2 by) {
        // Tests give distances in the knob's own units; the pointer needs pixels.
        const float s = WorldScale(Box(knob));
        return DragObject(knob->gameObject(), Centre(knob->gameObject()) + engine::Vector2{by.x * s, by.y * s});
    }
    // Frames until the knob stands still at `at`.
    int FramesToReach(engine::Vector2 at) {
        // Standing at the point is not enough, because a running tween may still be registered
        // there. A knob already at rest gives 0, and one that does not arrive within 600 frames
        // gives -1.
        for (int frames = 0; frames < 600; ++frames) {
            if (Box(knob)->anchoredPosition() == at && !engine::TweenManager::IsTweening(Box(knob))) return frames;
            Step();
        }
        return -1;
    }
};

struct EndCase {
    float dx, dy;
    int cell;        // the cell after the drag
    double seconds;  // the knob's move back or on
    bool reported;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << "(" << c.dx << ", " << c.dy << ")"; }

class RockerEnd : public RockerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RockerEnd, MovesOneCellOrReturns) {
    const EndCase& c = GetParam();
    // The start is the centre cell, from which every direction is open.
    const engine::Vector2 start = knob->m_RegionPos;
    Box(knob)->SetAnchoredPosition({start.x + c.dx, start.y + c.dy});
    engine::PointerEventData data;
    knob->OnEndDrag(data);
    EXPECT_EQ(Cell(), c.cell);
    // A return to the same cell must not enter the path, or a short twitch would spoil the key.
    EXPECT_EQ(lock->MyCells().size(), c.reported ? 1u : 0u);
    if (c.reported && !lock->MyCells().empty()) {
        EXPECT_EQ(lock->MyCells().front(), c.cell);
    }
    // Turns the expected cell back into a position. Rows count downwards while y grows upwards,
    // hence the minus: cell 7 is column 1, row 2 and lies 100 below the start.
    const int col = c.cell % 3, row = c.cell / 3;
    const engine::Vector2 to{start.x + 100.f * static_cast<float>(col - 1), start.y - 100.f * static_cast<float>(row - 1)};
    EXPECT_EQ(knob->m_RegionPos, to);
    const int frames = FramesToReach(to);
    // One frame of tolerance, for a move that ends between two frames.
    EXPECT_NEAR(frames, c.seconds * 60, 1.01) << "frames of 1/60 s";
}

// The knob travels 200 units per second along the dominant axis. Dropped at 20 it has 80 left,
// which takes 0.4 s; at 10 it goes back in 0.05 s. The switch lies between 14.5 and 15.5. Dropped
// at -100 it is already there and needs no time. With (20, 19) x decides and with (19, 20) y does,
// giving cells 5 and 1.
INSTANTIATE_TEST_SUITE_P(
    DragEnds, RockerEnd,
    ::testing::Values(EndCase{20, 0, 5, 0.4, true}, EndCase{10, 0, 4, 0.05, false}, EndCase{0, 20, 1, 0.4, true},
                      EndCase{0, -20, 7, 0.4, true}, EndCase{-20, 0, 3, 0.4, true}, EndCase{15.5f, 0, 5, 0.4225, true},
                      EndCase{14.5f, 0, 4, 0.0725, false}, EndCase{-100, 0, 3, 0, true}, EndCase{20, 19, 5, 0.4, true},
                      EndCase{19, 20, 1, 0.4, true}, EndCase{0, -14, 4, 0.07, false}),
    [](const auto& info) { return OffsetName(info.param.dx, info.param.dy); });

struct BoundsCase {
    int row, col;
    engine::Vector2 min, max;  // offsets from the cell's position
};

TEST_F(RockerTest, BoundsReachOnlyTheNeighbourCellsThatExist) {
    const std::vector<BoundsCase> cases = {
        {1, 1, {-100, -100}, {100, 100}}, {0, 0, {0, -100}, {100, 0}},  {0, 2, {-100, -100}, {0, 0}},
        {2, 0, {0, 0}, {100, 100}},       {2, 2, {-100, 0}, {0, 100}},  {0, 1, {-100, -100}, {100, 0}},
        {2, 1, {-100, 0}, {100, 100}},    {1, 0, {0, -100}, {100, 100}}, {1, 2, {-100, -100}, {0, 100}},
    };
    // Away from the origin, so bounds that forgot to add the cell's position would fail.
    const engine::Vector2 at{30, -40};
    for (const BoundsCase& c : cases) {
        knob->m_NowRowIndex = c.row;
        knob->m_NowColIndex = c.col;
        knob->m_RegionPos = at;
        // Works from the row, the column and m_RegionPos just set. In cell (0, 0) nothing lies
        // above or to the left, so min x and max y stay at the cell itself.
        knob->CalculateMinMax();
        EXPECT_EQ(knob->m_Min, at + c.min) << c.row << "," << c.col;
        EXPECT_EQ(knob->m_Max, at + c.max) << c.row << "," << c.col;
    }
}

// The knob stops taking touches at the drag's begin, yet the drag goes on; steps hold the
// dominant axis.
TEST_F(RockerTest, ADragKeepsItsEventsAndHoldsTheDominantAxis) {
    // Sends the input step by step instead of through DragKnob, because the knob has to be
    // examined in the middle of the drag.
    const engine::Vector2 from = Centre(knob->gameObject());
    const float s = WorldScale(Box(knob));
    Press(from);
    Step();
    for (int i = 1; i <= 6; ++i) {
        // Each step adds 10 units across and 3 up. The finger ends 18 units up, yet the knob must
        // stay on its row.
        engine::Input::PushPointer(engine::PointerPhase::Move, from + engine::Vector2{10.f * i * s, 3.f * i * s});
        Step();
    }
    EXPECT_FALSE(knob->m_Trigger->raycastTarget);
    EXPECT_GT(Box(knob)->anchoredPosition().x, 30) << "the drag still moves it";
    EXPECT_NEAR(Box(knob)->anchoredPosition().y, 0, 0.01) << "held on the x axis";
    Release(from + engine::Vector2{60 * s, 18 * s});
    EXPECT_EQ(Cell(), 5);
    // From 60 to 100 there are 40 units left, which take 0.2 s at 200 units per second.
    StepSeconds(0.3);
    EXPECT_TRUE(knob->m_Trigger->raycastTarget) << "takes drags again once the move ends";
}

TEST_F(RockerTest, TheRightPathOpensAndTheKnobNeverTakesDragsAgain) {
    ASSERT_TRUE(DragKnob({40, 0}));  // 5
    // The knob has 60 units left, or 0.3 s, and takes no touches until it stands still. A shorter
    // wait would make the next drag fail.
    StepSeconds(0.4);
    ASSERT_TRUE(DragKnob({0, 40}));  // 2
    StepSeconds(0.4);
    // The cells entered so far, joined as text.
    EXPECT_EQ(lock->m_MyKey, "52");
    EXPECT_FALSE(lock->m_LockOpend);
    ASSERT_TRUE(DragKnob({-40, 0}));  // 1
    EXPECT_TRUE(lock->m_LockOpend);
    EXPECT_TRUE(GameDataManager::GetOpreationData("TestRockerLockOpen"));
    StepSeconds(0.5);
    EXPECT_EQ(Cell(), 1);
    // The end of a move normally lets the knob take drags again; after the opening move it must
    // not.
    EXPECT_FALSE(knob->m_Trigger->raycastTarget);
}

TEST_F(RockerTest, AWrongFullPathSendsTheKnobBackToTheCentre) {
    ASSERT_TRUE(DragKnob({-40, 0}));  // 3
    StepSeconds(0.4);
    ASSERT_TRUE(DragKnob({0, 40}));  // 0
    StepSeconds(0.4);
    ASSERT_TRUE(DragKnob({40, 0}));  // 1: "301" is wrong
    // The third cell fills the key's length, so the path is judged and cleared at the drop, before
    // the knob has moved back.
    EXPECT_EQ(lock->m_MyKey, "");
    EXPECT_TRUE(lock->MyCells().empty());
    StepSeconds(0.5);
    EXPECT_EQ(Cell(), 4);
    EXPECT_EQ(Box(knob)->anchoredPosition(), knob->m_DefaultPos);
    // The bounds must be those of the centre again. Left over from the cell at the edge, they
    // would block a direction.
    EXPECT_EQ(knob->m_Min, knob->m_DefaultPos - engine::Vector2(100, 100)) << "every direction again";
    EXPECT_EQ(knob->m_Max, knob->m_DefaultPos + engine::Vector2(100, 100));
    EXPECT_TRUE(TakesDrags(knob->gameObject()));
    EXPECT_FALSE(lock->m_LockOpend);
    ASSERT_TRUE(DragKnob({40, 0}));  // the right path still works
    StepSeconds(0.4);
    // The path starts with 5 alone, so nothing of the wrong attempt is left in it.
    EXPECT_EQ(lock->m_MyKey, "5");
}

TEST_F(RockerTest, AVerticalMoveTakesAsLongAsAHorizontalOne) {
    ASSERT_TRUE(DragKnob({0, -30}));
    // Both drags cover 30 units and leave 70, so the two counts can be compared directly. The way
    // goes from cell 4 down to 7 and then right to 8.
    const int down = FramesToReach(knob->m_RegionPos);
    ASSERT_TRUE(DragKnob({30, 0}));
    const int right = FramesToReach(knob->m_RegionPos);
    EXPECT_EQ(down, right);
    EXPECT_EQ(Cell(), 8);
}

TEST_F(RockerTest, FoundOpenTheKnobTakesNoDrags) {
    // Saved first, so the newly built lock finds itself open.
    GameDataManager::SaveOperationData("TestRockerLockOpen");
    auto* open = Recreate<LockRockerBase>("TestRockerLock");
    ASSERT_NE(open, nullptr);
    Step(2);
    EXPECT_FALSE(TakesDrags(open->m_Rocker->gameObject()));
}

// ---- Keys of numbers ----

TEST(KeySequenceTest, ReadsOneDigitPerNumberOrCommaSeparatedNumbers) {
    struct Case {
        const char* key;
        std::vector<int> cells;
    };
    // Without a comma each digit is a cell of its own; with one, the numbers may have several
    // digits and blanks around them. "12" gives 1 and 2, while "12,3" gives 12 and 3. One bad part
    // empties the whole result instead of being skipped.
    for (const Case& c : std::vector<Case>{{"521", {5, 2, 1}},
                                           {"12", {1, 2}},
                                           {"1,2", {1, 2}},
                                           {"12,3", {12, 3}},
                                           {" 10, 11 ", {10, 11}},
                                           {"", {}},
                                           {"5a", {}},
                                           {"1,,2", {}},
                                           {"-1,2", {}}})
        EXPECT_EQ(KeySequence::Parse(c.key), c.cells) << '"' << c.key << '"';
}

// Cell 12 is not the path 1, 2: the concatenated texts would be equal.
TEST_F(RockerTest, CellTwelveIsNotThePathOneTwo) {
    // A grid of four by four, so that cell 12 exists: row 3, column 0.
    knob->m_RowCount = knob->m_ColCount = 4;
    lock->m_Key = "12";
    // One cell against a key of two, 1 and 2. Compared as joined text, both would read "12" and
    // the lock would open.
    lock->AddMyKey(12, engine::Tween());
    EXPECT_FALSE(lock->m_LockOpend);
    lock->m_Key = "12,3";
    // The path is now 12, 12, as long as the key 12, 3 but different, so it is cleared and the
    // right path can start from nothing.
    lock->AddMyKey(12, engine::Tween());  // "12" then 12: a wrong full path
    EXPECT_TRUE(lock->MyCells().empty());
    lock->AddMyKey(12, engine::Tween());
    lock->AddMyKey(3, engine::Tween());
    EXPECT_TRUE(lock->m_LockOpend);
}

TEST_F(DragLocks, ClickTriggerTwelveIsNotTheTapsOneTwo) {
    auto* lock = OpenLock<LockClickBase>("TestClickLock");
    ASSERT_NE(lock, nullptr);
    // Calls the click handler directly, so that the number 12 arrives as a single entry.
    lock->Btn_TriggerClick(12);
    EXPECT_FALSE(lock->m_LockOpend);
    // The second entry completes the sequence. It is wrong, and after the wait the lock must
    // accept the two right taps from the beginning.
    lock->Btn_TriggerClick(0);  // a wrong full sequence
    StepSeconds(0.5);
    TapTrigger(lock, 1);
    TapTrigger(lock, 2);
    EXPECT_TRUE(lock->m_LockOpend);
}

}  // namespace
