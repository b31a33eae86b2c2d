/*
 * Answers time queries from the TimeState of whichever player is current at the moment of the
 * call. With no current player the getters read a constant idle state: zeros and a time scale of
 * 1.
 */
#include "engine/core/Time.h"

#include "engine/core/Player.h"

namespace engine {

namespace {
const TimeState& State() {
    static const TimeState idle;
    Player* p = Player::Current();
    return p ? p->time() : idle;
}
}  // namespace

float Time::deltaTime() { return static_cast<float>(State().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
float Time::timeScale() { return static_cast<float>(State().timeScale); }
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0, and without a current player the request is dropped.
    if (Player* p = Player::Current()) p->time().timeScale = scale < 0 ? 0 : scale;
}
float Time::time() { return static_cast<float>(State().time); }
double Time::timeAsDouble() { return State().time; }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtimeSinceStartup); }
double Time::realtimeSinceStartupAsDouble() { return State().realtimeSinceStartup; }
uint64_t Time::frameCount() { return State().frameCount; }

}  // namespace engine
