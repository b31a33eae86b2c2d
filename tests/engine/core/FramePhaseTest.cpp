/*
 * Checks the order in which a frame runs its hooks and the player's own steps. Hooks and a traced
 * behaviour append names to the fixture's list, and each test steps the player and compares the
 * whole list, so an extra or missing call fails as surely as a misplaced one. The cases cover
 * order between phases, order within one phase, and adding or removing hooks while a phase is
 * running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Player.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::FramePhase;

std::vector<std::string>* g_trace = nullptr;

class Traced : public engine::Behaviour {
public:
    void Start() override { g_trace->push_back("Start"); }
    void Update() override { g_trace->push_back("Update"); }
    void LateUpdate() override { g_trace->push_back("LateUpdate"); }
};

class FramePhases : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        g_trace = &trace;
    }
    void TearDown() override {
        // Clearing this before the world goes is fine here: Traced overrides no callback that runs
        // on destruction, so nothing writes to the trace during teardown.
        g_trace = nullptr;
        TestWorld::TearDown();
    }
    void Hook(FramePhase phase, int order, std::string name) {
        // The name is captured by value because the hook runs long after this function has
        // returned.
        player().AddHook(phase, order, [this, name] { trace.push_back(name); });
    }
    std::vector<std::string> trace;
};

// Hooks of every phase, added in reverse, run in the phases' order around the player's own steps.
TEST_F(FramePhases, HooksRunInThePhasesOrderAroundThePlayersSteps) {
    engine::GameObject::Create("traced")->AddComponent<Traced>();
    const std::vector<std::pair<FramePhase, std::string>> phases = {
        {FramePhase::Input, "input"},          {FramePhase::Network, "network"},
        {FramePhase::EventSystem, "events"},   {FramePhase::Update, "update hook"},
        {FramePhase::Routines, "routines hook"}, {FramePhase::LateUpdate, "late hook"},
        {FramePhase::Animation, "animation"},  {FramePhase::Tweens, "tweens"},
        {FramePhase::MainQueue, "queue hook"}, {FramePhase::EndOfFrame, "end hook"},
        {FramePhase::Layout, "layout"},        {FramePhase::Gui, "gui"},
        {FramePhase::Render, "render"},        {FramePhase::AfterFrame, "after"},
    };
    // All hooks get order 0 and are added last phase first, so the expected list cannot come from
    // the order of adding.
    for (auto it = phases.rbegin(); it != phases.rend(); ++it) Hook(it->first, 0, it->second);
    engine::MainThreadQueue::Enqueue([this] { trace.push_back("queued"); });
    player().AtEndOfFrame([this] { trace.push_back("end of frame"); });
    Step();
    // Where the player has a step of its own in a phase, that step comes before the hook: "Update"
    // before "update hook", "queued" before "queue hook".
    EXPECT_EQ(trace, (std::vector<std::string>{"input", "network", "events", "Start", "Update", "update hook",
                                               "routines hook", "LateUpdate", "late hook", "animation", "tweens",
                                               "queued", "queue hook", "end of frame", "end hook", "layout", "gui",
                                               "render", "after"}));
}

TEST_F(FramePhases, WithinAPhaseLowerOrdersRunFirstAndEqualOrdersInTheOrderAdded) {
    Hook(FramePhase::Input, engine::hook_order::kWaitForLoads, "wait");
    Hook(FramePhase::Input, 5, "b1");
    Hook(FramePhase::Input, engine::hook_order::kInputTake, "take");
    Hook(FramePhase::Input, 5, "b2");
    Hook(FramePhase::Input, -3, "first");
    Step();
    // The result also pins the named constants: kInputTake lies between -3 and 5, and
    // kWaitForLoads is above 5, although "wait" was added first.
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "take", "b1", "b2", "wait"}));
}

TEST_F(FramePhases, AHookAddedWhileItsPhaseRunsJoinsThePassOnlyWhenItsPlaceIsAhead) {
    player().AddHook(FramePhase::Layout, 10, [this] {
        trace.push_back("running");
        // Adds the extra hooks on the first frame alone; otherwise the second frame would add
        // duplicates and its trace would grow.
        if (player().time().frameCount != 1) return;
        // The pass stands at order 10. Order 20 is still to come and runs in this frame, order 0
        // has been passed and waits for the next, and Gui is a later phase than Layout.
        Hook(FramePhase::Layout, 20, "ahead");
        Hook(FramePhase::Layout, 0, "behind");
        Hook(FramePhase::Gui, 0, "later phase");
    });
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"running", "ahead", "later phase"}));
    trace.clear();
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"behind", "running", "ahead", "later phase"}));
}

TEST_F(FramePhases, ARemovedHookStopsAtOnce) {
    // Captured by reference below, because the id is known only once the second hook has been
    // added.
    engine::Player::HookId second = 0;
    player().AddHook(FramePhase::Tweens, 0, [this, &second] {
        trace.push_back("first");
        player().RemoveHook(second);
    });
    second = player().AddHook(FramePhase::Tweens, 1, [this] { trace.push_back("second"); });
    Step(2);
    // The second hook is removed before its turn in the first frame. In the next frame the same id
    // is removed again, which must change nothing.
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "first"}));
}

}  // namespace
