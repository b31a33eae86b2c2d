/*
 * Checks how coroutines attached to a component start, wait, nest, stop and fail. The routines
 * under test report their progress through a raw pointer to a Tracker on the test's stack, so the
 * Tracker has to outlive them. Most of them also hold a FrameGuard, whose destructor shows when
 * the coroutine frame is freed. A test starts a routine on a Host, lets frames pass and reads the
 * Tracker. ScaledWait and StopRules run the same steps over tables of time scales and ways to
 * stop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Routine;

namespace {

// Adds nothing to Behaviour; it gives the routines a component to belong to.
class Host : public engine::Behaviour {};

// Counts resumptions; its destructor proves the frame was freed.
struct Tracker {
    int steps = 0;
    bool finished = false;
    // A count and not a flag, so a frame freed twice would show as 2.
    int destroyed = 0;
};

// Kept as a local of a coroutine, it lives in the coroutine frame. Its destructor runs when the
// body ends, when an exception leaves it, and when a suspended frame is destroyed, so it covers
// finished, failed and stopped routines alike.
struct FrameGuard {
    Tracker* t;
    ~FrameGuard() { ++t->destroyed; }
};

// One step is counted before the wait and one after it. steps == 1 with finished false therefore
// means the routine reached the wait and was not resumed.
Routine WaitSeconds(Tracker* t, double seconds) {
    FrameGuard guard{t};
    ++t->steps;
    co_await engine::Seconds{seconds};
    ++t->steps;
    t->finished = true;
}

Routine WaitRealSeconds(Tracker* t, double seconds) {
    FrameGuard guard{t};
    co_await engine::RealSeconds{seconds};
    t->finished = true;
}

// The first pass runs at the start, so with frames = 3 the count is 1 at once, 2 and 3 after the
// next two frames, and the third frame leaves the loop and finishes.
Routine CountFrames(Tracker* t, int frames) {
    FrameGuard guard{t};
    for (int i = 0; i < frames; ++i) {
        ++t->steps;
        co_await engine::NextFrame{};
    }
    t->finished = true;
}

// The flag is shared by value, so the frame and the condition keep it alive for as long as the
// routine waits.
Routine WaitUntilFlag(Tracker* t, std::shared_ptr<bool> flag) {
    FrameGuard guard{t};
    engine::Until set{[flag] { return *flag; }};
    co_await set;
    t->finished = true;
}

// The mirror of WaitUntilFlag: it goes on once the flag turns false.
Routine WaitWhileFlag(Tracker* t, std::shared_ptr<bool> flag) {
    engine::While stillSet{[flag] { return *flag; }};
    co_await stillSet;
    t->finished = true;
}

// Awaiting a Routine runs it as a nested one. The last line is reached only after the inner
// routine has ended.
Routine Outer(Tracker* outer, Tracker* inner) {
    ++outer->steps;
    co_await CountFrames(inner, 3);
    outer->finished = true;
}

class Routines : public testing_support::TestWorld {
protected:
    Host* MakeHost(const char* name = "Host") { return GameObject::Create(name)->AddComponent<Host>(); }
};

struct ScaledCase {
    double timeScale;
    double seconds;
    int framesToFinish;  // -1: never within the test
};

class ScaledWait : public Routines, public ::testing::WithParamInterface<ScaledCase> {};

TEST_P(ScaledWait, CountsScaledGameTime) {
    const auto& c = GetParam();
    // Set before the routine starts, so the whole wait is measured at the tested scale.
    engine::Time::SetTimeScale(static_cast<float>(c.timeScale));
    Tracker t;
    auto* host = MakeHost();
    host->StartCoroutine(WaitSeconds(&t, c.seconds));
    EXPECT_EQ(t.steps, 1);  // the first step ran inside StartCoroutine
    int frames = 0;
    // The limit ends the loop for scale 0, where the wait cannot finish; the longest finite case
    // needs 60 frames.
    while (!t.finished && frames < 600) {
        Step();
        ++frames;
    }
    if (c.framesToFinish < 0) {
        EXPECT_FALSE(t.finished);
    } else {
        EXPECT_TRUE(t.finished);
        EXPECT_EQ(frames, c.framesToFinish);
    }
    // A routine still waiting goes with its host while the tracker it writes to lives.
    engine::GameObject::Destroy(host->gameObject());
    // Destroy is deferred, so a frame has to pass before the host is gone.
    Step();
    // Holds for both outcomes: a waiting routine is freed with its host, and a finished one, freed
    // earlier, is not freed again.
    EXPECT_EQ(t.destroyed, 1);
}

// At 60 frames per second: one second is 60 frames at scale 1, 30 at scale 2, never at 0.
INSTANTIATE_TEST_SUITE_P(Cases, ScaledWait,
                         ::testing::Values(ScaledCase{1, 1.0, 60}, ScaledCase{2, 1.0, 30}, ScaledCase{0, 1.0, -1},
                                           ScaledCase{1, 0.0, 1}, ScaledCase{0.5, 0.5, 60}),
                         [](const auto& info) {
                             // "scale0_5For0_5s" for a half-second wait at half speed.
                             auto number = [](double v) {
                                 // to_string gives six decimals: 0.5 becomes "0.500000", then
                                 // "0.5", then "0_5". For 1 the trimming leaves "1.", so the dot
                                 // is dropped as well. Test names may not contain a dot.
                                 std::string text = std::to_string(v);
                                 text.erase(text.find_last_not_of('0') + 1);
                                 if (text.back() == '.') text.pop_back();
                                 for (char& c : text)
                                     if (c == '.') c = '_';
                                 return text;
                             };
                             return "scale" + number(info.param.timeScale) + "For" + number(info.param.seconds) + "s";
                         });

TEST_F(Routines, RealSecondsIgnoreTimeScale) {
    engine::Time::SetTimeScale(0);
    Tracker t;
    MakeHost()->StartCoroutine(WaitRealSeconds(&t, 0.5));
    // Half a second is 30 frames at 60 per second. The limit of 40 leaves some slack but still
    // fails if the wait follows the game time, which stands still here.
    EXPECT_TRUE(StepUntil([&] { return t.finished; }, 40));
    EXPECT_EQ(t.destroyed, 1);
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
    Tracker t;
    MakeHost()->StartCoroutine(CountFrames(&t, 3));
    EXPECT_EQ(t.steps, 1);
    Step();
    EXPECT_EQ(t.steps, 2);
    Step();
    EXPECT_EQ(t.steps, 3);
    EXPECT_FALSE(t.finished);
    Step();
    EXPECT_TRUE(t.finished);
    EXPECT_EQ(t.destroyed, 1);
    // The finished routine has also left the engine's list and is not just marked as done.
    EXPECT_EQ(player().routines().count(), 0u);
}

TEST_F(Routines, UntilAndWhileFollowTheirCondition) {
    auto flag = std::make_shared<bool>(false);
    Tracker until, whileT;
    auto* host = MakeHost();
    host->StartCoroutine(WaitUntilFlag(&until, flag));
    auto stillTrue = std::make_shared<bool>(true);
    host->StartCoroutine(WaitWhileFlag(&whileT, stillTrue));
    // Several frames pass with the conditions unchanged, which shows that the routines keep
    // waiting instead of resuming after a single check.
    Step(5);
    EXPECT_FALSE(until.finished);
    EXPECT_FALSE(whileT.finished);
    *flag = true;
    *stillTrue = false;
    Step();
    EXPECT_TRUE(until.finished);
    EXPECT_TRUE(whileT.finished);
}

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    Tracker outer, inner;
    MakeHost()->StartCoroutine(Outer(&outer, &inner));
    EXPECT_EQ(inner.steps, 1);  // the inner routine started at once
    Step(3);
    EXPECT_TRUE(inner.finished);
    // The inner routine is done after exactly three frames, but the test leaves open in which of
    // the next few frames the outer one resumes.
    EXPECT_TRUE(StepUntil([&] { return outer.finished; }, 3));
}

// The ways to interrupt a waiting routine. DisableOnly is the exception in the table: disabling
// the component leaves its routines running. StopName depends on the order of these values.
enum class StopBy { DeactivateObject, DeactivateParent, DestroyObject, DestroyComponent, Handle, Name, DisableOnly };

struct StopCase {
    StopBy how;
    bool expectStopped;
};

std::string StopName(StopBy how) {
    // Indexed by the enum value, so the strings must stay in the order of StopBy. Handle has the
    // value 4 and picks the fifth entry; a value added without a string would read past the array.
    const char* names[] = {"DeactivateObject", "DeactivateParent", "DestroyObject", "DestroyComponent",
                           "Handle", "Name", "DisableOnly"};
    return names[static_cast<int>(how)];
}

class StopRules : public Routines, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopRules, RoutineStopsWithoutResumingAndFreesItsFrame) {
    auto* parent = GameObject::Create("Parent");
    auto* go = GameObject::Create("Child", parent);
    auto* host = go->AddComponent<Host>();
    Tracker t;
    // The wait takes 60 frames, so the routine is still suspended when it is interrupted after 10.
    // The name is what the Name case stops it by.
    auto handle = host->StartCoroutine(WaitSeconds(&t, 1.0), "wait");
    Step(10);
    switch (GetParam().how) {
        case StopBy::DeactivateObject: go->SetActive(false); break;
        case StopBy::DeactivateParent: parent->SetActive(false); break;
        case StopBy::DestroyObject: GameObject::Destroy(go); break;
        case StopBy::DestroyComponent: GameObject::Destroy(host); break;
        case StopBy::Handle: host->StopCoroutine(handle); break;
        case StopBy::Name: host->StopCoroutine(std::string("wait")); break;
        case StopBy::DisableOnly: host->SetEnabled(false); break;
    }
    // Twice the length of the wait, so a routine that survived would have finished by now. It also
    // gives the deferred destroy calls their frame.
    Step(120);
    if (GetParam().expectStopped) {
        // The step after the wait did not run: the frame was destroyed where it was suspended and
        // not resumed to its end.
        EXPECT_EQ(t.steps, 1);
        EXPECT_FALSE(t.finished);
        EXPECT_EQ(t.destroyed, 1);
        EXPECT_FALSE(player().routines().IsRunning(handle));
    } else {
        EXPECT_TRUE(t.finished);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StopRules,
                         ::testing::Values(StopCase{StopBy::DeactivateObject, true},
                                           StopCase{StopBy::DeactivateParent, true},
                                           StopCase{StopBy::DestroyObject, true},
                                           StopCase{StopBy::DestroyComponent, true}, StopCase{StopBy::Handle, true},
                                           StopCase{StopBy::Name, true}, StopCase{StopBy::DisableOnly, false}),
                         [](const auto& info) { return StopName(info.param.how); });

// The object goes inactive while this body is running. A coroutine frame can be destroyed only
// while suspended, so the routine has to reach its next co_await before it can be dropped.
Routine DeactivateSelf(Tracker* t, GameObject* go) {
    FrameGuard guard{t};
    ++t->steps;
    go->SetActive(false);
    co_await engine::NextFrame{};
    ++t->steps;
}

TEST_F(Routines, RoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    auto* host = MakeHost();
    Tracker t;
    host->StartCoroutine(DeactivateSelf(&t, host->gameObject()));
    Step(3);
    // The body ran inside StartCoroutine up to the wait, and the second step never came.
    EXPECT_EQ(t.steps, 1);
    EXPECT_EQ(t.destroyed, 1);
}

TEST_F(Routines, CannotStartOnInactiveObject) {
    auto* host = MakeHost();
    host->gameObject()->SetActive(false);
    Tracker t;
    ExpectError("Coroutine couldn't be started");
    auto h = host->StartCoroutine(CountFrames(&t, 1));
    // The refusal shows as an invalid handle and a logged error, not as an exception.
    EXPECT_FALSE(h.valid());
    EXPECT_EQ(t.steps, 0);
    EXPECT_EQ(t.destroyed, 0);  // never started: the frame never built its locals
}

// An operation whose end the test decides by setting done, so no real loading is involved.
class FakeOperation : public engine::AsyncOperation {
public:
    bool done = false;
    bool isDone() const override { return done; }
};

Routine AwaitOperation(Tracker* t, std::shared_ptr<FakeOperation> op) {
    co_await op;
    t->finished = true;
}

// The wait comes first so that the exception is thrown when the engine resumes the routine during
// a frame, not inside StartCoroutine.
Routine Throws(Tracker* t) {
    FrameGuard guard{t};
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(Routines, AsyncOperationAndExceptions) {
    auto op = std::make_shared<FakeOperation>();
    Tracker t, thrower;
    auto* host = MakeHost();
    host->StartCoroutine(AwaitOperation(&t, op));
    host->StartCoroutine(Throws(&thrower));
    ExpectError("boom");
    Step(5);
    EXPECT_FALSE(t.finished);
    // The failed routine is freed once, and the other routine on the same host goes on waiting.
    EXPECT_EQ(thrower.destroyed, 1);
    op->done = true;
    Step();
    EXPECT_TRUE(t.finished);
}

}  // namespace
