#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/MainThreadQueue.h"

namespace testing_support {

// Holds every background runner busy until released, so queued work waits behind it: a test can
// look at work in flight without racing a runner that finishes it first.
class RunnerBlock {
public:
    RunnerBlock() {
        // Shared with the runners, which may still look at it after this object is gone.
        auto state = m_state;
        for (size_t i = 0; i < engine::MainThreadQueue::kMaxBackground; ++i)
            engine::MainThreadQueue::RunAsync([state] {
                ++state->started;
                while (!state->release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        while (state->started < static_cast<int>(engine::MainThreadQueue::kMaxBackground))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RunnerBlock() { Release(); }
    RunnerBlock(const RunnerBlock&) = delete;
    RunnerBlock& operator=(const RunnerBlock&) = delete;

    void Release() { m_state->release = true; }

private:
    struct State {
        std::atomic<int> started{0};
        std::atomic<bool> release{false};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace testing_support
