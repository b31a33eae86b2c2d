/*
 * Steps player frames against the steady clock, pausing briefly after each so other threads can
 * run.
 */
#include "tests/support/RealTimeSteps.h"

#include <thread>

namespace testing_support {

bool StepUntilWallClock(engine::Player& player, const std::function<bool()>& cond, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    // Tested before the deadline, so success on the last frame counts and a zero limit still
    // checks once.
    while (!cond()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        player.Frame();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

void StepForWallClock(engine::Player& player, std::chrono::milliseconds span) {
    StepUntilWallClock(player, [] { return false; }, span);
}

}  // namespace testing_support
