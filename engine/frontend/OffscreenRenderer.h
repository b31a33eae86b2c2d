#pragma once
#include <memory>
#include <string>

#include "engine/bundle/PngCodec.h"
#include "engine/core/Math.h"
#include "engine/frontend/CanvasRenderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

// Draws frames without a display: SDL's software renderer on a memory surface, through the
// same canvas drawing as the window.
class OffscreenRenderer {
public:
    // Null, with the reason, when SDL cannot make the surface or the renderer.
    static std::unique_ptr<OffscreenRenderer> Create(int width, int height, std::string& error);
    ~OffscreenRenderer();

    // Draws the current state of the canvas and the GUI.
    void DrawFrame() { m_canvas->DrawFrame(); }
    CanvasRenderer& canvas() { return *m_canvas; }
    int width() const;
    int height() const;
    // A pixel of the last drawing, from the top-left; clear outside the surface.
    Color PixelAt(int x, int y) const;
    PngImage Capture() const;

private:
    OffscreenRenderer() = default;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<CanvasRenderer> m_canvas;
};

// Writes RGBA pixels as a PNG file, replacing it whole.
bool WritePngFile(const std::string& path, const PngImage& image, std::string& error);

}  // namespace engine
