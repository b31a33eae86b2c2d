#pragma once
#include "engine/frontend/Frontend.h"

namespace engine {

// No window: fixed 1/60 s frames as fast as the CPU allows, silent sound, and screenshots
// drawn offscreen by the window's own drawing code.
class HeadlessFrontend : public Frontend {
public:
    const char* name() const override { return "headless"; }
    std::unique_ptr<Clock> CreateClock() override { return std::make_unique<FixedStepClock>(1.0 / 60.0); }
    void Attach(Player&) override {}
    void BeginFrame() override {}
    void EndFrame() override {}
    bool SaveScreenshot(const std::string& path, std::string& error) override;
};

}  // namespace engine
