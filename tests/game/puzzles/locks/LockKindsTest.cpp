/*
 * Runs a table of lock kinds through the same three tests, one table row per kind. A row names a
 * test lock, taps that open it, taps that leave it closed and, where the kind has one, a check of
 * its solved look. Each test opens the lock through LockWorld, plays acts one at a time with half
 * a second after each, then creates the lock again to see what was saved. The second pointer
 * replaces the first, so later checks read the newly created lock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameDataManager.h"
#include "game/puzzles/locks/LockMazeBase.h"
#include "game/puzzles/locks/LockSpriteBase.h"
#include "tests/game/puzzles/LockWorld.h"

namespace {

using testing_support::LockWorld;

// One tap; give puts the item in the bag, selected, first.
struct Act {
    int trigger;
    const char* give = nullptr;
};

struct KindCase {
    const char* lock;
    // The skip test plays the first act alone and then pays, so a row needs at least two acts to
    // be in mid-play there.
    std::vector<Act> solve;  // from the start state; only the last act opens
    std::vector<Act> wrong;  // leaves the lock closed
    // How the lock looks when found open (null: nothing beyond the common images).
    std::function<void(LockBase*)> solvedLook;
};

// GoogleTest finds this by argument-dependent lookup and prints the lock's name for a failing row
// instead of the struct's raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.lock; }

// A missing child gives a position far off any expected one, so ExpectAt fails with the child's
// name instead of dereferencing null.
engine::Vector2 PosOf(LockBase* lock, const char* child) {
    engine::GameObject* object = lock->gameObject()->FindChild(child);
    return object ? engine::RectTransform::Of(object)->anchoredPosition() : engine::Vector2{-9999, -9999};
}

// Unlike PosOf, this and the two helpers below have no fallback: the named child must exist.
float RotationOf(LockBase* lock, const char* child) {
    return engine::RectTransform::Of(lock->gameObject()->FindChild(child))->localRotationZ();
}

engine::Graphic* GraphicOf(LockBase* lock, const char* child) {
    return lock->gameObject()->FindChild(child)->GetComponent<engine::Graphic>();
}

std::string TextOf(LockBase* lock, const char* child) {
    return lock->gameObject()->FindChild(child)->GetComponent<engine::Text>()->text;
}

void ExpectAt(LockBase* lock, const char* child, engine::Vector2 at) {
    engine::Vector2 p = PosOf(lock, child);
    EXPECT_NEAR(p.x, at.x, 0.01) << child;
    EXPECT_NEAR(p.y, at.y, 0.01) << child;
}

const std::vector<KindCase>& Kinds() {
    // Built on the first call, so the table is ready whenever the suite's instantiation asks for
    // it.
    static const std::vector<KindCase> kinds = {
        {"TestMoveLock", {{0}, {0}, {1}}, {{0}, {1}},
         [](LockBase* l) {
             ExpectAt(l, "Piece0", {-100, 60});
             ExpectAt(l, "Piece1", {100, 30});
         }},
        {"TestRotateLock", {{0}, {0}}, {{1}, {1}, {0}},
         [](LockBase* l) {
             EXPECT_FLOAT_EQ(RotationOf(l, "Dial0"), 10 - 102);
             EXPECT_FLOAT_EQ(RotationOf(l, "Dial1"), 0);
         }},
        {"TestSliderLock", {{0}, {1}, {1}}, {{0}, {1}},
         [](LockBase* l) {
             ExpectAt(l, "Strip0", {-100, 40});
             ExpectAt(l, "Strip1", {100, 80});
         }},
        // An all-zero key: a piece has to go once round its three pictures.
        {"TestSpriteLock", {{0}, {0}, {0}}, {{0}, {1}},
         [](LockBase* l) {
             // The cast holds because a row's look check is run on that row's own lock and on no
             // other.
             auto* lock = static_cast<LockSpriteBase*>(l);
             EXPECT_EQ(l->m_Triggers[0]->sprite, lock->m_Sprites[0]);
             EXPECT_EQ(l->m_Triggers[1]->sprite, lock->m_Sprites[0]);
         }},
        {"TestTextLock", {{0}, {0}, {1}}, {{0}, {1}},
         [](LockBase* l) {
             EXPECT_EQ(TextOf(l, "Digit0"), "2");
             EXPECT_EQ(TextOf(l, "Digit1"), "1");
         }},
        {"TestClickLock", {{1}, {2}}, {{1}, {3}, {2}}, nullptr},
        {"TestSelectLock", {{2}, {0}}, {{0}, {1}, {3}},
         [](LockBase* l) {
             // Goes over every trigger, not just 2 and 0, which the solving taps touch.
             for (const auto& t : l->m_Triggers) EXPECT_EQ(t->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
         }},
        {"TestSwapLock", {{0}, {2}}, {{1}, {2}, {0}, {0}},
         [](LockBase* l) {
             for (const char* d : {"Digit0", "Digit1", "Digit2"}) EXPECT_FLOAT_EQ(GraphicOf(l, d)->color.a, 0) << d;
         }},
        {"TestChessLock", {{1}, {0}}, {{5}, {4}, {0}},
         [](LockBase* l) {
             ExpectAt(l, "Piece1", {0, 50});
             ExpectAt(l, "Piece2", {100, 50});
             ExpectAt(l, "Piece3", {100, -50});
         }},
        // The walk works before the token is placed from the bag.
        {"TestMazeLock", {{3}, {3}, {1}}, {{1}, {3}, {0}, {2}, {2}},
         [](LockBase* l) {
             ExpectAt(l, "Token", {100, -50});
             EXPECT_FLOAT_EQ(GraphicOf(l, "Token")->color.a, 1);
             EXPECT_FALSE(static_cast<LockMazeBase*>(l)->m_SetTrigger->raycastTarget);
         }},
        {"TestSetItemLock", {{1, "TestGemB"}, {0, "TestGemA"}}, {{0, "TestGemB"}, {1, "TestGemA"}}, nullptr},
        {"TestSetItemAnyLock", {{1, "TestGemB"}, {0, "TestGemA"}}, {{0, "TestGemB"}, {1, "TestGemA"}}, nullptr},
    };
    return kinds;
}

// LockWorld already brings the test base class, so the parameter comes from WithParamInterface;
// TestWithParam would add a second one.
class LockKinds : public LockWorld, public ::testing::WithParamInterface<KindCase> {
protected:
    void Play(LockBase* lock, const Act& act) {
        // The item goes into the bag before the tap, so the trigger finds it selected.
        if (act.give) GiveItem(act.give, true);
        TapTrigger(lock, act.trigger);
        StepSeconds(0.5);  // every move, fade and blink has ended
    }
};

TEST_P(LockKinds, TheRuleOpensItAndItIsFoundOpenWhenTheChapterIsCreatedAgain) {
    const KindCase& c = GetParam();
    LockBase* lock = OpenLock(c.lock);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(SkipOffered());
    for (size_t i = 0; i < c.solve.size(); ++i) {
        // Checked before each act, so a lock that opens one tap early fails here and the message
        // gives the act's index.
        EXPECT_FALSE(lock->m_LockOpend) << "before act " << i;
        Play(lock, c.solve[i]);
    }
    EXPECT_TRUE(lock->m_LockOpend);
    EXPECT_TRUE(GameDataManager::GetOpreationData(lock->m_OpreationName));
    EXPECT_FALSE(SkipOffered());

    lock = Recreate(c.lock);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->m_LockOpend);
    for (size_t i = 0; i < lock->m_Triggers.size(); ++i) EXPECT_FALSE(TakesTaps(lock, static_cast<int>(i))) << i;
    // No act was played on this new lock, so its look has to come from the saved result.
    if (c.solvedLook) c.solvedLook(lock);
}

TEST_P(LockKinds, AWrongSequenceLeavesItClosed) {
    const KindCase& c = GetParam();
    LockBase* lock = OpenLock(c.lock);
    ASSERT_NE(lock, nullptr);
    for (const Act& act : c.wrong) Play(lock, act);
    EXPECT_FALSE(lock->m_LockOpend);
    EXPECT_FALSE(GameDataManager::GetOpreationData(lock->m_OpreationName));
    // A closed lock must stay playable after the wrong taps.
    EXPECT_TRUE(TakesTaps(lock, 0));
    // Creating it again shows that the failed attempt did not save an opening.
    lock = Recreate(c.lock);
    EXPECT_FALSE(lock->m_LockOpend);
}

TEST_P(LockKinds, ASkipPaidMidPlayOpensIt) {
    const KindCase& c = GetParam();
    LockBase* lock = OpenLock(c.lock);
    ASSERT_NE(lock, nullptr);
    // One act moves the lock off its start state, so the skip has to finish from a half-played
    // position.
    Play(lock, c.solve[0]);
    ASSERT_TRUE(PaySkip());
    // Opening, saving and withdrawing the skip offer are checked before any time passes; the
    // triggers are checked after 1.5 seconds.
    EXPECT_TRUE(lock->m_LockOpend);
    EXPECT_TRUE(GameDataManager::GetOpreationData(lock->m_OpreationName));
    EXPECT_FALSE(SkipOffered());
    StepSeconds(1.5);
    for (size_t i = 0; i < lock->m_Triggers.size(); ++i) EXPECT_FALSE(TakesTaps(lock, static_cast<int>(i))) << i;
    lock = Recreate(c.lock);
    EXPECT_TRUE(lock->m_LockOpend);
    // A skipped lock must be found with the same look as one solved by hand.
    if (c.solvedLook) c.solvedLook(lock);
}

// The lock name becomes the test's name suffix, so it must be unique in the table and hold nothing
// but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryTapKind, LockKinds, ::testing::ValuesIn(Kinds()),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.lock); });

}  // namespace
