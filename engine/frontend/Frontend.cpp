/*
 * Runs the player's frame loop and checks the environment for a display.
 */
#include "engine/frontend/Frontend.h"

#include <cstdlib>

#include "engine/core/Player.h"

namespace engine {

uint64_t Frontend::Run(Player& player, std::optional<uint64_t> count) {
    uint64_t ran = 0;
    while ((!count || ran < *count) && !player.quitRequested()) {
        BeginFrame();
        // BeginFrame may bring a quit request; that round runs no player frame and is not counted.
        if (player.quitRequested()) break;
        player.Frame();
        EndFrame();
        ++ran;
    }
    return ran;
}

bool Frontend::DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

}  // namespace engine
