/*
 * Drives the timer manager frame by frame and checks which callback fires in which frame.
 * Callbacks made by Record add "tag@frame" to a list that is compared as a whole, so a missing,
 * repeated or reordered call shows up. After plain one-shot and repeating timers, a table of cases
 * changes the task list from inside a callback, while the manager is walking it. The last tests
 * cover endless additions and a callback that throws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "foundation/core/TimeMgr.h"
#include "tests/foundation/KestrelWorld.h"
#include "tests/support/CasePrinter.h"

using Kestrel::Core::TimeMgr;
using Kestrel::Core::TimeTask;
using Kestrel::Core::TimeTaskCallBack;

namespace {

using testing_support::operator<<;

class TimeMgrTest : public testing_support::KestrelWorld {
protected:
    void SetUp() override {
        KestrelWorld::SetUp();
        // With steps of 0.1 s a delay falls due in the first frame whose total reaches it: 0.25 s
        // in frame 3.
        clock().SetStep(0.1);
        mgr = TimeMgr::Instance();
    }
    TimeTaskCallBack Record(std::string tag) {
        // The frame number is read when the callback fires, not when it is made. The callback
        // holds this, so it must not run after the fixture is gone.
        return [this, tag] { log.push_back(tag + "@" + std::to_string(engine::Time::frameCount())); };
    }
    TimeMgr* mgr = nullptr;
    // Hides the log() of the base class, which is why one test below writes KestrelWorld::log().
    std::vector<std::string> log;
};

TEST_F(TimeMgrTest, LivesUnderTheSdkObject) { EXPECT_EQ(mgr->gameObject()->Path(), "K_SDK/TimeMgr"); }

TEST_F(TimeMgrTest, OneShotsExpiringInTheSameFrameFireInListOrderAndLeave) {
    // The three delays lie between 0.2 and 0.3 s, so all fall due in frame 3. They fire as added;
    // by due time "b" would come first.
    mgr->AddTask(0.25f, false, Record("a"));
    mgr->AddTask(0.21f, false, Record("b"));
    mgr->AddTask(0.29f, false, Record("c"));
    Step(2);
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a@3", "b@3", "c@3"}));
    EXPECT_TRUE(mgr->Tasks().empty());
}

TEST_F(TimeMgrTest, RepeatingTaskDropsTheOvershootAndStopsWithTheTimeScale) {
    // It fires at 0.3 s and starts again from zero, so the next call is in frame 6. Carrying the
    // extra 0.05 s over would bring it forward to frame 5.
    mgr->AddTask(std::make_shared<TimeTask>(0.25f, Record("r")));  // the two-argument form repeats
    mgr->AddTask(0.f, false, Record("zero"));
    Step(6);
    // Frames 7 to 16 add no time at scale 0. Frames 17 to 19 add 0.3 s, which gives "r@19".
    engine::Time::SetTimeScale(0);
    Step(10);
    engine::Time::SetTimeScale(1);
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"zero@1", "r@3", "r@6", "r@19"}));
    ASSERT_EQ(mgr->Tasks().size(), 1u);
}

TEST_F(TimeMgrTest, AddTaskRefusesNullAndTheSameTaskTwice) {
    auto task = std::make_shared<TimeTask>(0.1f, false, Record("once"));
    mgr->AddTask(task);
    // The same task object is refused the second time; otherwise "once@1" would appear twice.
    mgr->AddTask(task);
    mgr->AddTask(nullptr);
    EXPECT_EQ(mgr->Tasks().size(), 1u);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"once@1"}));
}

TEST_F(TimeMgrTest, RemoveTaskOfACallbackAddedTwiceTakesOnlyTheFirst) {
    TimeTaskCallBack shared = Record("shared");
    mgr->AddTask(0.1f, false, shared);
    mgr->AddTask(0.2f, false, shared);
    EXPECT_FALSE(mgr->RemoveTask(nullptr));
    // Copies of one callback count as equal, but a separate Record call with the same tag does not
    // match. After the first removal the 0.2 s task is left and fires in frame 2, which also takes
    // it off the list.
    EXPECT_FALSE(mgr->RemoveTask(Record("shared"))) << "a callback made apart is not equal";
    EXPECT_TRUE(mgr->RemoveTask(shared));
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"shared@2"}));
    EXPECT_FALSE(mgr->RemoveTask(shared));
}

// Callbacks that change the list during the tick: nothing is skipped, fired twice or read past the end.
struct ChangeContext {
    TimeMgr* m;
    std::function<TimeTaskCallBack(std::string)> rec;
    // Callbacks that must name themselves live here, not in their own captures.
    TimeTaskCallBack self;
    std::function<void()> chain;
};

struct ChangeCase {
    const char* name;
    std::function<void(ChangeContext&)> setup;
    std::vector<std::string> expected;  // after three frames
    size_t tasksLeft;
};
void CaseDetail(const ChangeCase& c, std::ostream& os) { os << c.tasksLeft << " tasks left"; }

class TimeMgrChanges : public TimeMgrTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(TimeMgrChanges, TheWalkStaysSound) {
    // Callbacks may refer to this object while Step runs, so it has to live through the whole
    // test.
    ChangeContext context{mgr, [this](std::string tag) { return Record(std::move(tag)); }, {}, {}};
    GetParam().setup(context);
    Step(3);
    EXPECT_EQ(log, GetParam().expected);
    EXPECT_EQ(mgr->Tasks().size(), GetParam().tasksLeft);
    // Tasks still holding such references must be gone before context is.
    mgr->RemoveAll();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeMgrChanges,
    ::testing::Values(
        ChangeCase{"RemovesALaterTaskThatWasAlsoDue",
                   [](ChangeContext& c) {
                       TimeTaskCallBack victim = c.rec("victim");
                       TimeMgr* m = c.m;
                       // All three are due in the same frame. The removed one must stay silent,
                       // and "after", which moves into its place in the list, must not be skipped.
                       m->AddTask(0.1f, false, [m, victim] { m->RemoveTask(victim); });
                       m->AddTask(0.1f, false, victim);
                       m->AddTask(0.1f, false, c.rec("after"));
                   },
                   {"after@1"}, 0},
        ChangeCase{"RemovesItselfWhileFiring",
                   [](ChangeContext& c) {
                       // The task leaves the list while its own callback is running, and the walk
                       // must still reach "next" in that frame.
                       c.self = [&c] { c.m->RemoveTask(c.self); };
                       c.m->AddTask(0.1f, false, c.self);
                       c.m->AddTask(0.1f, false, c.rec("next"));
                       c.m->AddTask(0.2f, false, c.rec("later"));
                   },
                   {"next@1", "later@2"}, 0},
        ChangeCase{"RemovesAnEarlierRepeatingTask",
                   [](ChangeContext& c) {
                       TimeTaskCallBack repeating = c.rec("repeating");
                       TimeMgr* m = c.m;
                       m->AddTask(0.1f, true, repeating);
                       // In frame 2 the repeating task has already fired when it is removed from
                       // in front of the walk. The later tasks move down one place, yet
                       // "neighbour" still fires in that frame.
                       m->AddTask(0.2f, false, [m, repeating] { m->RemoveTask(repeating); });
                       m->AddTask(0.2f, false, c.rec("neighbour"));
                   },
                   {"repeating@1", "repeating@2", "neighbour@2"}, 0},
        ChangeCase{"RemoveAllFromTheFirstCallback",
                   [](ChangeContext& c) {
                       TimeMgr* m = c.m;
                       // The list is emptied under the walk, so the two other tasks due in this
                       // frame stay silent.
                       m->AddTask(0.1f, false, [m] { m->RemoveAll(); });
                       m->AddTask(0.1f, false, c.rec("gone"));
                       m->AddTask(0.1f, true, c.rec("gone too"));
                   },
                   {}, 0},
        ChangeCase{"RemoveAllThenAddAgain",
                   [](ChangeContext& c) {
                       TimeTaskCallBack fresh = c.rec("fresh");
                       TimeMgr* m = c.m;
                       // The list shrinks to nothing and grows again within one callback. The new
                       // task receives the 0.1 s of the current tick, hence "fresh@1".
                       m->AddTask(0.1f, false, [m, fresh] {
                           m->RemoveAll();
                           m->AddTask(0.1f, false, fresh);
                       });
                       m->AddTask(0.1f, false, c.rec("gone"));
                   },
                   {"fresh@1"}, 0},
        ChangeCase{"AddedDuringTheWalkIsSteppedInTheSameTick",
                   [](ChangeContext& c) {
                       TimeTaskCallBack late = c.rec("late");
                       TimeTaskCallBack zero = c.rec("zero");
                       TimeMgr* m = c.m;
                       // Additions join the end of the walk and get the full step, so a delay of
                       // 0.1 s is over in the frame in which it was added. "third" shows that
                       // older tasks keep their own time.
                       m->AddTask(0.1f, false, [m, late, zero] {
                           m->AddTask(0.1f, false, late);
                           m->AddTask(0.f, false, zero);
                       });
                       m->AddTask(0.25f, false, c.rec("third"));
                   },
                   {"late@1", "zero@1", "third@3"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An endless chain of zero-delay additions is cut at a cap per tick, with a warning, and goes on
// in the next tick.
TEST_F(TimeMgrTest, AZeroDelayChainIsCappedPerTick) {
    int fired = 0;
    std::function<void()> chain = [&] {
        ++fired;
        // Captures chain by reference, so the function does not have to hold a copy of itself.
        mgr->AddTask(0.f, false, [&] { chain(); });
    };
    mgr->AddTask(0.f, false, [&] { chain(); });
    Step();
    EXPECT_EQ(fired, 1001) << "the first task and a thousand added during the tick";
    EXPECT_TRUE(KestrelWorld::log().Contains("tasks added during one tick", engine::LogLevel::Warning));
    // The last callback of the first tick added one more task, which was left waiting. That one
    // and another thousand make 1001 again, 2002 in total.
    Step();
    EXPECT_EQ(fired, 2002);
    // The waiting task refers to local variables, so it must go before the test returns.
    mgr->RemoveAll();
}

TEST_F(TimeMgrTest, AThrowingCallbackIsLoggedAndTheOthersStillFire) {
    ExpectError("timer failed");
    mgr->AddTask(0.1f, false, [] { throw std::runtime_error("timer failed"); });
    mgr->AddTask(0.1f, false, Record("next"));
    // The second frame shows that the task that threw is not tried again: it has left the list
    // like any other one-shot.
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"next@1"}));
    EXPECT_TRUE(mgr->Tasks().empty());
}

}  // namespace
