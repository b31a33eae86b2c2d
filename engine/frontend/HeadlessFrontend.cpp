/*
 * Draws the screen offscreen and writes it as a PNG; if no offscreen renderer can be created, it
 * returns false without drawing.
 */
#include "engine/frontend/HeadlessFrontend.h"

#include "engine/core/Application.h"
#include "engine/frontend/OffscreenRenderer.h"

namespace engine {

bool HeadlessFrontend::SaveScreenshot(const std::string& path, std::string& error) {
    auto offscreen = OffscreenRenderer::Create(Screen::width(), Screen::height(), error);
    if (!offscreen) return false;
    offscreen->DrawFrame();
    return WritePngFile(path, offscreen->Capture(), error);
}

}  // namespace engine
