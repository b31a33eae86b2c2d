#pragma once
#include <chrono>
#include <functional>

#include "engine/core/Player.h"

namespace testing_support {

// Steps frames until cond holds or `limit` of wall-clock time passes, yielding the CPU a
// little between frames: for waits on real sockets and threads, which a hand-stepped clock
// does not move.
bool StepUntilWallClock(engine::Player& player, const std::function<bool()>& cond,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

// Steps frames for `span` of wall-clock time.
void StepForWallClock(engine::Player& player, std::chrono::milliseconds span);

}  // namespace testing_support
