#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"

namespace engine {

class Player;

// What a run is shown on: nothing (headless) or a desktop window. The rest of the app is the
// same for both; only these forms differ.
class Frontend {
public:
    virtual ~Frontend() = default;
    virtual const char* name() const = 0;
    // The clock the player runs on: fixed steps headless, the real clock in a window.
    virtual std::unique_ptr<Clock> CreateClock() = 0;
    // Wires this form's services (sound) into a fresh player.
    virtual void Attach(Player& player) = 0;
    // Before each frame: window events into the input queue.
    virtual void BeginFrame() = 0;
    // After each frame: shows it.
    virtual void EndFrame() = 0;
    // Draws the last frame and writes it as a PNG file.
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;

    // Runs frames until count have run (without end when none is given) or the player quits;
    // returns how many ran.
    uint64_t Run(Player& player, std::optional<uint64_t> count);

    // True when a desktop session is there to open a window in.
    static bool DisplayAvailable();
};

}  // namespace engine
