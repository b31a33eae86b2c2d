#pragma once
#include <functional>
#include <string>

#include "devtools/walkthrough/Walkthrough.h"
#include "engine/core/Math.h"
#include "engine/core/Player.h"

namespace devtools {

// Replays a walkthrough on the running player, one pointer event per frame through the engine's
// input queue, so every tap takes the real raycast and event path. It runs at the end of each
// frame (a frame hook), whoever steps the frames: the app's front end or a test.
class WalkthroughPlayer {
public:
    struct Options {
        // Real seconds between actions, so a person can follow in a window.
        double pace = 0;
        // Frames a drag's movement takes at least.
        int minDragFrames = 0;
        // After the last step (or a failure): real seconds to linger, then the player quits.
        bool quitWhenDone = false;
        double linger = 0;
        // Each finished step and the failure, one line each.
        std::function<void(const std::string&)> report;
    };

    WalkthroughPlayer(Walkthrough script, Options options);
    ~WalkthroughPlayer();
    WalkthroughPlayer(const WalkthroughPlayer&) = delete;
    WalkthroughPlayer& operator=(const WalkthroughPlayer&) = delete;

    // Joins the current player's frames; the first step runs at the end of the next frame.
    void Start();

    bool finished() const { return m_state != State::Running; }
    bool succeeded() const { return m_state == State::Passed; }
    // Steps done so far.
    size_t stepsDone() const { return m_index; }
    // 1-based number of the failed step, 0 while none failed.
    size_t failedStep() const { return m_state == State::Failed ? m_index + 1 : 0; }
    // "step 3 (line 9: tap X): why" once a step failed.
    const std::string& error() const { return m_error; }
    // Called by the app when its run ends before the walkthrough did.
    void Abandon(const std::string& why);

private:
    enum class State { Running, Passed, Failed };
    enum class Stage { Begin, Reach, Pressed, Moving, Released };

    void Tick();
    // One step's work for this frame; true when the step is done.
    bool Advance(const WalkStep& step);
    bool Act(const WalkStep& step);
    bool Reach(const std::string& path, engine::Vector2& point, std::string& why) const;
    bool Holds(const WalkCondition& c, std::string& why) const;
    bool OverBudget(const WalkStep& step) const;
    void Fail(const std::string& why);
    void Finish(State state);

    Walkthrough m_script;
    Options m_options;
    State m_state = State::Running;
    size_t m_index = 0;
    std::string m_error;
    engine::Player::HookId m_hook = 0;
    engine::Player* m_player = nullptr;

    // The current step's progress.
    Stage m_stage = Stage::Begin;
    uint64_t m_stepFrame = 0;
    double m_stepTime = 0;
    int m_moved = 0;
    engine::Vector2 m_from, m_to, m_pressPoint;
    std::string m_lastWhy;
    double m_nextActionAt = 0;  // real time
    double m_doneAt = 0;
};

}  // namespace devtools
