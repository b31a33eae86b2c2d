// The puppet lock and the spiders of the fifth chapter, through taps on test close-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/ui/RectTransform.h"

#include "game/flow/GameDataManager.h"
#include "foundation/core/EngineExtensions.h"
#include "game/puzzles/mission5/Pop5Puppet.h"
#include "game/puzzles/mission5/Pop5Spider1.h"
#include "game/puzzles/mission5/Pop5Spider2.h"
#include "game/puzzles/mission5/Pop5Spider3.h"
#include "tests/game/puzzles/LockWorld.h"

namespace {

using testing_support::LockWorld;

// Two numberings meet here: m_LineTrans, m_MyOrderKey and m_MyHeightKey go by position, while
// m_ToyTrans goes by puppet. m_MyOrderKey[position] gives the puppet hanging there, so a position
// has to pass through it before it can index m_ToyTrans.
class Mission5Pops : public LockWorld {
protected:
    // The name matters beyond finding the lock: its solved state is saved under the same name with
    // "Open" added, the key that the tests below read and write. Callers assert the result is not
    // null before using it.
    Pop5Puppet* Puppet() { return OpenLock<Pop5Puppet>("TestPuppetLock"); }
    // A spider pop-up built in place: its spider and rotor under it.
    template <class T>
    T* Spider() {
        auto* root = engine::RectTransform::Create("Spider pop-up");
        auto* pop = root->gameObject()->AddComponent<T>();
        pop->m_SpiderTrans = engine::RectTransform::Create("Spider", root->gameObject());
        // The member is probed at compile time, so the branch drops out for a spider type that
        // declares no m_RotateTrans and one helper serves all three types.
        if constexpr (requires { pop->m_RotateTrans; })
            pop->m_RotateTrans = engine::RectTransform::Create("Rotor", root->gameObject());
        return pop;
    }
    // Finds which string a puppet really hangs from by comparing its parent transform with each
    // string's. This checks the scene itself rather than m_MyOrderKey, so a swap that updated the
    // key but left the puppet where it was would show up. Returns -1 when the parent is none of
    // the strings.
    static int ParentLine(Pop5Puppet* lock, int puppet) {
        engine::Transform* parent = lock->m_ToyTrans[static_cast<size_t>(puppet)]->parent();
        for (size_t p = 0; p < lock->m_LineTrans.size(); ++p)
            if (parent == lock->m_LineTrans[p].get()) return static_cast<int>(p);
        return -1;
    }
    // The positions whose puppet shows its selection outline.
    static std::vector<int> Outlined(Pop5Puppet* lock) {
        std::vector<int> outlined;
        for (int p = 0; p < 4; ++p) {
            const int puppet = lock->m_MyOrderKey[static_cast<size_t>(p)];
            engine::GameObject* toy = lock->m_ToyTrans[static_cast<size_t>(puppet)]->gameObject();
            // A missing mark counts as not outlined. activeInHierarchy also needs every parent to
            // be active, so a mark under a hidden puppet is not counted either.
            engine::GameObject* mark = EngineExtensions::FindChild_ByName(toy, "Selected");
            if (mark && mark->activeInHierarchy()) outlined.push_back(p);
        }
        return outlined;
    }
};

TEST_F(Mission5Pops, PuppetsSwapUnderTheirNewStrings) {
    Pop5Puppet* lock = Puppet();
    ASSERT_NE(lock, nullptr);
    struct Swap {
        int a, b;
        std::vector<int> order;
    };
    // Each case starts from the order the one before it left. Swapping positions 0 and 1 turns
    // 0,1,2,3 into 1,0,2,3; tapping position 3 twice just drops the selection; then positions 2
    // and 0 trade puppets 2 and 1, giving 2,0,1,3.
    const std::vector<Swap> swaps = {{0, 1, {1, 0, 2, 3}}, {3, 3, {1, 0, 2, 3}}, {2, 0, {2, 0, 1, 3}}};
    for (const auto& s : swaps) {
        ASSERT_TRUE(TapTrigger(lock, s.a));
        EXPECT_EQ(lock->m_NowSelectChacater, s.a);
        EXPECT_EQ(Outlined(lock), std::vector<int>{s.a}) << "the selected puppet stands out";
        ASSERT_TRUE(TapTrigger(lock, s.b));
        EXPECT_EQ(lock->m_NowSelectChacater, -1);
        EXPECT_EQ(Outlined(lock), std::vector<int>{}) << "no outline once swapped";
        EXPECT_EQ(lock->m_MyOrderKey, s.order) << s.a << "<->" << s.b;
        for (int p = 0; p < 4; ++p) EXPECT_EQ(ParentLine(lock, s.order[static_cast<size_t>(p)]), p);
        // s.b is a position, so the order is looked up first to get the puppet that now hangs
        // there; its tint must be back to plain white.
        EXPECT_EQ(lock->m_ToyTrans[static_cast<size_t>(s.order[static_cast<size_t>(s.b)])]->GetComponent<engine::Image>()->color,
                  engine::Color::white());
    }
}

TEST_F(Mission5Pops, StringsWrapAndTheLockOpensAtOrderAndHeights) {
    Pop5Puppet* lock = Puppet();
    ASSERT_NE(lock, nullptr);
    lock->Btn_DownClick(0);
    EXPECT_EQ(lock->m_MyHeightKey[0], 0) << "3 wraps to 0";
    StepSeconds(0.2);
    // The height key changes at once, but the string's length is read after 0.2 seconds. Each
    // height step is worth 50 units: height 0 gives 0 and height 1 gives 50.
    EXPECT_EQ(lock->m_LineTrans[0]->sizeDelta(), (engine::Vector2{2, 0}));
    lock->Btn_DownClick(0);
    StepSeconds(0.2);
    EXPECT_EQ(lock->m_LineTrans[0]->sizeDelta(), (engine::Vector2{2, 50}));
    lock->Btn_DownClick(9);  // off the strings: nothing
    // Order 2, 0, 3, 1: swap into place.
    for (auto [a, b] : {std::pair{0, 2}, std::pair{1, 2}, std::pair{2, 3}}) {
        // The order runs 0,1,2,3, then 2,1,0,3, then 2,0,1,3, then 2,0,3,1. The taps name
        // positions, so the second and third pairs depend on the swaps before them.
        ASSERT_TRUE(TapTrigger(lock, a));
        ASSERT_TRUE(TapTrigger(lock, b));
    }
    EXPECT_EQ(lock->m_MyOrderKey, (std::vector<int>{2, 0, 3, 1}));
    EXPECT_FALSE(lock->m_LockOpend) << "heights not yet right";
    // Heights 1, 0, 3, 2 from 1, 3, 3, 3.
    lock->Btn_DownClick(1);
    lock->Btn_DownClick(3);
    lock->Btn_DownClick(3);
    // String 1 has wrapped from 3 to 0 and string 3 has gone from 3 to 0 to 1, so the heights are
    // 1,0,3,1, one click short. The next click brings string 3 to 2 and opens the lock within the
    // same call, with no time stepped.
    EXPECT_FALSE(lock->m_LockOpend);
    lock->Btn_DownClick(3);
    EXPECT_TRUE(lock->m_LockOpend);
    EXPECT_TRUE(GameDataManager::GetOpreationData("TestPuppetLockOpen"));
}

// A skip paid mid-puzzle shows the solved stage, not the player's last arrangement.
TEST_F(Mission5Pops, ASkipShowsTheSolvedArrangement) {
    Pop5Puppet* lock = Puppet();
    ASSERT_NE(lock, nullptr);
    // This leaves a state wrong in every respect: order 3,1,2,0, string 1 at height 0 and position
    // 2 selected. LockOpen has to replace the order and heights and also drop the selection.
    ASSERT_TRUE(TapTrigger(lock, 0));
    ASSERT_TRUE(TapTrigger(lock, 3));
    lock->Btn_DownClick(1);
    ASSERT_TRUE(TapTrigger(lock, 2));  // left selected
    // Proves that an outline is showing before the skip, so finding none afterwards means LockOpen
    // cleared it.
    ASSERT_EQ(Outlined(lock), std::vector<int>{2});
    lock->LockOpen();                  // what the paid skip runs
    StepSeconds(0.2);
    EXPECT_EQ(Outlined(lock), std::vector<int>{});
    EXPECT_EQ(lock->m_MyOrderKey, lock->m_OrderKey);
    EXPECT_EQ(lock->m_MyHeightKey, lock->m_HeightKey);
    for (int p = 0; p < 4; ++p) {
        const size_t at = static_cast<size_t>(p);
        EXPECT_EQ(ParentLine(lock, lock->m_OrderKey[at]), p) << "position " << p;
        EXPECT_EQ(lock->m_LineTrans[at]->sizeDelta().y, 50.f * static_cast<float>(lock->m_HeightKey[at])) << "string " << p;
        EXPECT_EQ(lock->m_ToyTrans[at]->GetComponent<engine::Image>()->color, engine::Color::white()) << "puppet " << p;
    }
}

TEST_F(Mission5Pops, FoundOpenItShowsTheSolvedArrangementAndTakesNoMore) {
    // The flag has to be saved before the lock is opened, because the test expects the lock to
    // come up already solved.
    GameDataManager::SaveOperationData("TestPuppetLockOpen");
    Pop5Puppet* lock = Puppet();
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->m_LockOpend);
    EXPECT_EQ(lock->m_MyOrderKey, lock->m_OrderKey);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(ParentLine(lock, lock->m_OrderKey[static_cast<size_t>(p)]), p);
        EXPECT_EQ(lock->m_LineTrans[static_cast<size_t>(p)]->sizeDelta().y, 50.f * static_cast<float>(lock->m_HeightKey[static_cast<size_t>(p)]));
    }
    // An accepted click would move string 0 off its solved height, so unchanged heights show that
    // the click was refused.
    lock->Btn_DownClick(0);
    EXPECT_EQ(lock->m_MyHeightKey, lock->m_HeightKey);
}

TEST_F(Mission5Pops, ANewLockStartsFromTheFirstOrderAndFullStrings) {
    Pop5Puppet* lock = Puppet();
    ASSERT_NE(lock, nullptr);
    ASSERT_TRUE(TapTrigger(lock, 0));
    ASSERT_TRUE(TapTrigger(lock, 1));
    lock->Btn_DownClick(2);
    // The pointer is replaced so that the checks read the new lock. A swap and a lowered string
    // without a solve must not carry over to it.
    lock = Recreate<Pop5Puppet>("TestPuppetLock");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->m_MyOrderKey, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(lock->m_MyHeightKey, (std::vector<int>{3, 3, 3, 3}));
}

// make is a function, so each spider is built when its turn comes, after the one before it has
// been destroyed. seconds is the length of the whole walk, end the anchored position where it
// stops and endAngle its final rotation in degrees.
struct Walk {
    const char* name;
    std::function<Pop5SpiderBase*()> make;
    double seconds;
    engine::Vector2 end;
    float endAngle;
};

TEST_F(Mission5Pops, SpidersWalkTheirPathAndIgnoreTapsWhileWalking) {
    const Walk walks[] = {{"Spider1", [this] { return Spider<Pop5Spider1>(); }, 5.0, {0, -100}, 90},
                          {"Spider2", [this] { return Spider<Pop5Spider2>(); }, 5.0, {0, -100}, 90},
                          {"Spider3", [this] { return Spider<Pop5Spider3>(); }, 3.0, {0, -100}, 150}};
    for (const auto& w : walks) {
        Pop5SpiderBase* pop = w.make();
        ASSERT_NE(pop, nullptr) << w.name;
        pop->Btn_SpiderClick();
        StepSeconds(w.seconds / 2);
        EXPECT_TRUE(pop->m_Sequence.IsPlaying()) << w.name;
        // Ignored while it walks: the walk still ends on its first schedule, where a restart at
        // half way would go on for another half.
        pop->Btn_SpiderClick();
        // For a 5 second walk the second tap comes at 2.5, this check at 4.8 and the next at 5.1.
        // A restart at the tap would keep it playing until 7.5.
        StepSeconds(w.seconds / 2 - 0.2);
        EXPECT_TRUE(pop->m_Sequence.IsPlaying()) << w.name;
        StepSeconds(0.3);
        EXPECT_FALSE(pop->m_Sequence.IsPlaying()) << w.name;
        EXPECT_TRUE(pop->m_Sequence.IsActive()) << w.name << ": kept for a replay";
        engine::Vector2 at = pop->m_SpiderTrans->anchoredPosition();
        EXPECT_NEAR(at.x, w.end.x, 0.01) << w.name;
        EXPECT_NEAR(at.y, w.end.y, 0.01) << w.name;
        // Compares angles around the circle. With an end angle of 90, a rotation of -270 gives
        // -270 - 90 + 720 = 360, which fmod turns into 0. A rotation just under the target gives
        // nearly 360, so the smaller of turned and 360 - turned is the real distance.
        float turned = std::fmod(pop->m_SpiderTrans->localRotationZ() - w.endAngle + 720.f, 360.f);
        EXPECT_NEAR(std::min(turned, 360.f - turned), 0, 0.01) << w.name;
        pop->Btn_SpiderClick();
        EXPECT_TRUE(pop->m_Sequence.IsPlaying()) << w.name << ": a tap after the end replays it";
        engine::GameObject::Destroy(pop->gameObject());
        // Gives the destruction a frame to take effect before the next spider is built.
        Step();
    }
}

}  // namespace
