#include "engine/core/KeyState.h"

#include <atomic>

#include "engine/core/Player.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_backUpFrame{0};
}

void KeyState::PushBackKeyUp() {
    // Frame numbers restart with each player, so a pending release must not outlive it.
    static std::atomic<bool> resetRegistered{false};
    if (!resetRegistered.exchange(true)) Player::AddStaticReset([] { g_backUpFrame = 0; });
    g_backUpFrame = Time::frameCount() + 1;
}

bool KeyState::GetBackKeyUp() {
    uint64_t frame = g_backUpFrame.load();
    return frame != 0 && frame == Time::frameCount();
}

void KeyState::Reset() { g_backUpFrame = 0; }

}  // namespace engine
