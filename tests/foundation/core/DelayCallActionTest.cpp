/*
 * Checks when delayed calls, named coroutines and per-frame actions run on three hosts: the global
 * DelayCallAction, the one in K_SDK and CoroutineManager. A test registers work through
 * Instance(), moves time with Step, and compares the frame numbers or the log of tags, which also
 * fixes the order within a frame. Clock step and time scale decide how much delay time a frame
 * uses up. CoroutineManager lives on the GameManager's object, so tests call MakeGameManager
 * before using it unless its absence is the point.
 */
#include <gtest/gtest.h>

#include <concepts>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "foundation/core/CoroutineManager.h"
#include "foundation/core/DelayCallAction.h"
#include "foundation/core/K_SDK_DelayCallAction.h"
#include "game/flow/GameManager.h"
#include "tests/foundation/KestrelWorld.h"
#include "tests/support/CasePrinter.h"

namespace {

using testing_support::operator<<;

using Action = std::function<void()>;

// The int and float forms must resolve by exact type; a double must not silently pick one.
template <class Host, class T>
concept CanDelayStart = requires(Host& h, T t) { h.DelayStart(t, Action{}); };
// These are settled at compile time. A double converts equally well to float and to int, so with
// both overloads present the call is ambiguous and the concept is false.
static_assert(CanDelayStart<DelayCallAction, float> && CanDelayStart<DelayCallAction, int>);
static_assert(!CanDelayStart<DelayCallAction, double>);
static_assert(CanDelayStart<CoroutineManager, float> && CanDelayStart<CoroutineManager, int>);
static_assert(!CanDelayStart<CoroutineManager, double>);
static_assert(CanDelayStart<K_SDK::DelayCallAction, float>);
// An int would convert to a plain float parameter by itself, so this holds only while the host
// refuses int outright. A frame count can then not be taken for seconds.
static_assert(!CanDelayStart<K_SDK::DelayCallAction, int>);

class DelayHosts : public testing_support::KestrelWorld {
protected:
    // The frame in which the action ran (0 = inside the call, -1 = not yet).
    Action MarkFrame(long& frame) {
        // The variable is captured by reference and must outlive the pending call.
        return [&frame] { frame = static_cast<long>(engine::Time::frameCount()); };
    }
    // Only the host object: disabled, the manager does not start the game (no bundles here).
    void MakeGameManager() { engine::GameObject::Create("GameManager")->AddComponent<GameManager>()->SetEnabled(false); }
};

// Logs a tag on each step, forever.
engine::Routine Ticker(std::vector<std::string>* log, std::string tag) {
    // There is no way out of this loop, so the log goes on growing until the host drops the
    // coroutine. The number shows how many steps that coroutine has taken.
    for (int n = 0;; ++n) {
        log->push_back(tag + std::to_string(n));
        co_await engine::NextFrame{};
    }
}

engine::Routine OneStep(bool* ran) {
    *ran = true;
    // It never suspends, so it is finished by the time the call that started it returns.
    co_return;
}

engine::Routine RemovesItself(DelayCallAction* host, std::vector<std::string>* log) {
    log->push_back("before");
    co_await engine::NextFrame{};
    // The coroutine is running while its own entry is removed, so its frame cannot be destroyed at
    // this point. It carries on to the next co_await and must not be resumed from there, which
    // keeps "after" out of the log.
    host->RemoveCoroutine("self");
    co_await engine::NextFrame{};
    log->push_back("after");
}

// expectedFrame is the delay divided by the scaled frame time, rounded up: 1.5 / (0.05 * 2) gives
// 15, and a 10 s frame capped at 1/3 s gives 4.5, so frame 5. It must be at least 1, because the
// test subtracts 1 from it as an unsigned number.
struct TimingCase {
    const char* name;
    float delay;
    double timeScale;
    double frameStep;
    long expectedFrame;
};
void CaseDetail(const TimingCase& c, std::ostream& os) {
    os << "delay " << c.delay << ", scale " << c.timeScale << ", frame " << c.expectedFrame;
}

class DelayTiming : public DelayHosts, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(DelayTiming, ActionRunsInTheFirstFrameWithEnoughScaledTime) {
    const TimingCase& c = GetParam();
    clock().SetStep(c.frameStep);
    engine::Time::SetTimeScale(static_cast<float>(c.timeScale));
    long frame = -1;
    DelayCallAction::Instance()->DelayStart(c.delay, MarkFrame(frame));
    EXPECT_EQ(frame, -1) << "never inside the call";
    // Stops one frame short, then takes a single step, so both an early and a late call are
    // caught. For frame 1 this steps zero frames.
    Step(static_cast<uint64_t>(c.expectedFrame) - 1);
    EXPECT_EQ(frame, -1) << "too early";
    Step();
    EXPECT_EQ(frame, c.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, DelayTiming,
    ::testing::Values(TimingCase{"OneAndAHalfSeconds", 1.5f, 1, 0.05, 30},
                      TimingCase{"DoubleSpeedHalvesTheWait", 1.5f, 2, 0.05, 15},
                      TimingCase{"HalfSpeedDoublesIt", 1.5f, 0.5, 0.05, 60},
                      TimingCase{"ZeroMeansNextFrame", 0.f, 1, 0.05, 1},
                      TimingCase{"NegativeMeansNextFrame", -2.f, 1, 0.05, 1},
                      TimingCase{"ShorterThanAFrame", 0.01f, 1, 0.05, 1},
                      // A long stall counts as the capped frame time of 1/3 s, so delays do not all end at once.
                      TimingCase{"StalledFramesAreCapped", 1.5f, 1, 10.0, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelayHosts, TimeScaleZeroHoldsEveryDelayUntilRestored) {
    long global = -1, sdk = -1, game = -1;
    MakeGameManager();
    engine::Time::SetTimeScale(0);
    DelayCallAction::Instance()->DelayStart(1.5f, MarkFrame(global));
    K_SDK::DelayCallAction::Instance()->DelayAction(1.5f, MarkFrame(sdk));
    CoroutineManager::Instance()->DelayStart(1.5f, MarkFrame(game));
    // With scale 0 frames still pass but add no delay time, so 600 of them must leave all three
    // calls pending.
    Step(600);
    EXPECT_EQ(global, -1);
    EXPECT_EQ(sdk, -1);
    EXPECT_EQ(game, -1);
    engine::Time::SetTimeScale(1);
    Step(90);
    // 1.5 s takes 90 frames at the default step, hence 600 + 90 = 690. Had the frozen frames
    // counted, the calls would have come sooner.
    EXPECT_EQ(global, 690);
    EXPECT_EQ(sdk, 690);
    EXPECT_EQ(game, 690);
}

// Runs in the Update phase, to show one-frame delays come after the frame's updates.
class UpdateRecorder : public engine::Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("update" + std::to_string(engine::Time::frameCount())); }
};

TEST_F(DelayHosts, EveryFormOfEveryHostFiresWhenItShould) {
    MakeGameManager();
    std::vector<std::string> log;
    auto* recorder = engine::GameObject::Create("Recorder")->AddComponent<UpdateRecorder>();
    recorder->log = &log;
    // The tag is copied into the action while the log is shared by reference. The frame number is
    // added when the action runs, not when it is made.
    auto mark = [&log](std::string tag) {
        return [&log, tag] { log.push_back(tag + std::to_string(engine::Time::frameCount())); };
    };
    auto* global = DelayCallAction::Instance();
    auto* sdk = K_SDK::DelayCallAction::Instance();
    auto* game = CoroutineManager::Instance();
    // An int asks for the next frame whatever its value, so 10 here fires in frame 1, as the 1
    // given to CoroutineManager does.
    global->DelayStart(10, mark("globalFrames"));  // the count does not lengthen the wait
    global->DelayStart(0.05f, mark("globalSeconds"));
    global->DelayAction(0.05f, mark("globalAction"));
    sdk->NextFrame(mark("sdkNext"));
    sdk->DelayStart(0.05f, mark("sdkSeconds"));
    sdk->DelayAction(0.05f, mark("sdkAction"));
    game->DelayStart(1, mark("gameFrames"));
    game->DelayStart(0.05f, mark("gameSeconds"));
    EXPECT_TRUE(log.empty());
    // At 0.04 s a frame, 0.05 s is not reached in frame 1 but is at 0.08 s in frame 2. The frame
    // forms fire in frame 1 and the second forms in frame 2.
    clock().SetStep(0.04);
    Step(2);
    // Within a frame the update comes first, then the delayed calls in the order they were
    // registered, even across hosts.
    EXPECT_EQ(log, (std::vector<std::string>{"update1", "globalFrames1", "sdkNext1", "gameFrames1", "update2",
                                             "globalSeconds2", "globalAction2", "sdkSeconds2", "sdkAction2",
                                             "gameSeconds2"}));
}

TEST_F(DelayHosts, HostsLiveWhereTheyShould) {
    auto* global = DelayCallAction::Instance();
    EXPECT_EQ(global, DelayCallAction::Instance());
    EXPECT_EQ(global->gameObject()->Path(), "DelayCallAction");
    EXPECT_TRUE(global->gameObject()->IsKeptAcrossLoads());
    auto* sdk = K_SDK::DelayCallAction::Instance();
    // Calling Create on a host that already exists must not move or rename its object.
    sdk->Create();
    EXPECT_EQ(sdk->gameObject()->Path(), "[DelayCallAction]");
    EXPECT_TRUE(sdk->gameObject()->IsKeptAcrossLoads());
    MakeGameManager();
    auto* game = CoroutineManager::Instance();
    // The manager is a component on the GameManager's own object, not on one of its own.
    EXPECT_EQ(game->gameObject(), GameManager::Instance()->gameObject());
    EXPECT_EQ(game, CoroutineManager::Instance());
    // A destroyed host counts as none: the next use adds a fresh one.
    engine::GameObject::DestroyImmediate(game);
    auto* again = CoroutineManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject(), GameManager::Instance()->gameObject());
}

TEST_F(DelayHosts, CoroutineManagerBeforeTheGameManagerStillServesWithAnError) {
    ExpectError("CoroutineManager used before the GameManager exists");
    long frame = -1;
    // The missing GameManager is reported, but the call is not lost: it still fires in the next
    // frame.
    CoroutineManager::Instance()->DelayStart(1, MarkFrame(frame));
    Step();
    EXPECT_EQ(frame, 1);
}

TEST_F(DelayHosts, AddCoroutineReplacesTheTaskOfTheSameName) {
    std::vector<std::string> log;
    auto* host = DelayCallAction::Instance();
    host->AddCoroutine("walk", Ticker(&log, "first"));
    EXPECT_EQ(log, (std::vector<std::string>{"first0"})) << "first step inside the call";
    Step();
    // Adding under a used name stops the old coroutine and runs the first step of the new one at
    // once, so "second0" is logged and "first2" is not.
    host->AddCoroutine("walk", Ticker(&log, "second"));
    host->AddCoroutine("other", Ticker(&log, "other"));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"first0", "first1", "second0", "other0", "second1", "other1"}));
    log.clear();
    host->RemoveCoroutine("walk");
    // An unknown name is accepted and leaves the other tasks running.
    host->RemoveCoroutine("never added");
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"other2"}));
}

TEST_F(DelayHosts, AFinishedTaskStaysRememberedUntilItsNameIsRemoved) {
    auto* host = K_SDK::DelayCallAction::Instance();
    bool ran = false;
    host->AddCoroutine("once", OneStep(&ran));
    EXPECT_TRUE(ran);
    // HasCoroutine tells whether the name is still held, not whether the task is running: this one
    // ended inside AddCoroutine.
    EXPECT_TRUE(host->HasCoroutine("once"));
    host->RemoveCoroutine("once");
    EXPECT_FALSE(host->HasCoroutine("once"));
}

TEST_F(DelayHosts, RemoveAllCoroutineStopsEveryNamedTask) {
    std::vector<std::string> log;
    auto* host = K_SDK::DelayCallAction::Instance();
    host->AddCoroutine("a", Ticker(&log, "a"));
    host->AddCoroutine("b", Ticker(&log, "b"));
    host->RemoveAllCoroutine();
    Step(2);
    // Both first steps ran inside AddCoroutine, and the two frames after the removal add nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0"}));
    EXPECT_FALSE(host->HasCoroutine("a"));
}

TEST_F(DelayHosts, ATaskThatRemovesItsOwnNameEndsCleanly) {
    std::vector<std::string> log;
    auto* host = DelayCallAction::Instance();
    host->AddCoroutine("self", RemovesItself(host, &log));
    // The first step resumes the coroutine and lets it remove itself; the other two give it the
    // chance to log "after" if it were still alive.
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    EXPECT_FALSE(host->HasCoroutine("self"));
}

TEST_F(DelayHosts, AThrowingActionEndsOnlyItsOwnCall) {
    ExpectError("delayed call failed");
    long after = -1;
    auto* host = DelayCallAction::Instance();
    // Both calls are due in frame 1 and the throwing one was registered first, so its exception
    // must be caught before it can stop the second.
    host->DelayStart(1, [] { throw std::runtime_error("delayed call failed"); });
    host->DelayStart(1, MarkFrame(after));
    Step();
    EXPECT_EQ(after, 1);
}

TEST_F(DelayHosts, DestroyingAHostEndsItsPendingCalls) {
    long frame = -1;
    auto* host = DelayCallAction::Instance();
    host->DelayStart(0.5f, MarkFrame(frame));
    engine::GameObject::Destroy(host->gameObject());
    // 60 frames is twice what 0.5 s needs at the default step, so a call that outlived its host
    // would have shown up.
    Step(60);
    EXPECT_EQ(frame, -1);
    DelayCallAction::Instance()->DelayStart(1, MarkFrame(frame));
    Step();
    // 60 frames have passed, so a next-frame call lands in frame 61. Instance() must notice that
    // the old host is gone and make another.
    EXPECT_EQ(frame, 61) << "a fresh host serves after the old one is gone";
}

class UpdateActions : public DelayHosts {
protected:
    // The action keeps a pointer to the fixture, whose log outlives the single test, and ignores
    // the frame time it is given.
    K_SDK::DelayCallAction::UpdateAction Record(std::string tag) {
        return [this, tag](float) { log.push_back(tag); };
    }
    std::vector<std::string> log;
};

TEST_F(UpdateActions, RunEveryFrameWithTheScaledFrameTime) {
    auto* host = K_SDK::DelayCallAction::Instance();
    std::vector<float> dts;
    host->AddUpdateAction("dt", [&](float dt) { dts.push_back(dt); });
    // Calling an empty std::function throws, so the host has to leave out or skip a null action.
    host->AddUpdateAction("null", nullptr);
    clock().SetStep(0.1);
    Step();
    engine::Time::SetTimeScale(2);
    Step();
    engine::Time::SetTimeScale(0);
    Step();
    // Unlike delays, these actions still run at scale 0. They receive step times scale: 0.1 * 1,
    // 0.1 * 2 and 0.1 * 0.
    ASSERT_EQ(dts.size(), 3u);
    EXPECT_FLOAT_EQ(dts[0], 0.1f);
    EXPECT_FLOAT_EQ(dts[1], 0.2f);
    EXPECT_FLOAT_EQ(dts[2], 0.f);
}

TEST_F(UpdateActions, AddingAgainReplacesAndRemovalsTakeOneName) {
    auto* host = K_SDK::DelayCallAction::Instance();
    host->AddUpdateAction("a", Record("a-old"));
    host->AddUpdateAction("a", Record("a"));
    host->AddUpdateAction("b", Record("b"));
    Step();
    host->RemoveUpdateAction("b");
    host->RemoveUpdateAction("missing");
    Step();
    host->RemoveAllUpdateAction();
    Step();
    // Frame 1 runs "a" and "b", frame 2 runs "a", and frame 3 runs nothing. "a-old" was replaced
    // before its first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(host->UpdateActionCount(), 0u);
}

TEST_F(UpdateActions, ChangesMadeDuringTheWalkTakeEffectAfterIt) {
    auto* host = K_SDK::DelayCallAction::Instance();
    int frame = 0;
    // The driver alters the set of actions from inside the walk over it, so the host has to hold
    // such changes back until the walk is done.
    host->AddUpdateAction("driver", [&, host](float) {
        log.push_back("driver");
        if (++frame == 1) {
            host->AddUpdateAction("late", Record("late-first"));
            host->AddUpdateAction("late", Record("late"));  // the second addition of a name wins
            host->RemoveUpdateAction("victim");             // not cut out of the walk in progress
        } else if (frame == 3) {
            // The held changes are applied in the order they were made: all actions go first, then
            // "survivor" is added and stays.
            host->RemoveAllUpdateAction();
            host->AddUpdateAction("survivor", Record("survivor"));
        }
    });
    host->AddUpdateAction("victim", Record("victim"));
    Step();
    // "victim" was removed in this frame but still had its turn, and "late" must wait for the next
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"driver", "victim"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"driver", "late"}));
    log.clear();
    Step(2);
    // These are frames 3 and 4. In frame 3 "late" still runs although everything was just removed;
    // in frame 4 "survivor" is alone.
    EXPECT_EQ(log, (std::vector<std::string>{"driver", "late", "survivor"}));
    EXPECT_EQ(host->UpdateActionCount(), 1u);
}

}  // namespace

namespace {

// Touched with no engine running: no host can be made, and the log says why.
TEST(DelayCallActionWithoutEngine, WarnsAndGivesNone) {
    // The case depends on no player being left over from the fixture tests. It uses no fixture
    // itself, since one would start an engine.
    ASSERT_EQ(engine::Player::Current(), nullptr);
    // With no world there is no log() helper, so the capture is made here, before the call that
    // should warn.
    testing_support::LogCapture log;
    EXPECT_EQ(DelayCallAction::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("Please remove the script from your scene.", engine::LogLevel::Warning));
}

}  // namespace
