/*
 * Draws canvas frames into an RGBA32 surface in memory with SDL's software renderer and reads the
 * pixels straight from that surface. Create builds surface, renderer and canvas in that order,
 * each resting on the one before, and the destructor takes them down in reverse. PixelAt and
 * Capture see whatever was last drawn there; WritePngFile turns a captured image into a file.
 */
#include "engine/frontend/OffscreenRenderer.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/FileIO.h"

namespace engine {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0 || width > kMaxPngSide || height > kMaxPngSide) {
        error = "offscreen size out of range: " + std::to_string(width) + "x" + std::to_string(height);
        return nullptr;
    }
    std::unique_ptr<OffscreenRenderer> r(new OffscreenRenderer());
    r->m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // Returning early here or below destroys r, whose destructor frees only what was already made,
    // hence its null checks.
    if (!r->m_surface) {
        error = std::string("cannot make an offscreen surface: ") + SDL_GetError();
        return nullptr;
    }
    r->m_renderer = SDL_CreateSoftwareRenderer(r->m_surface);
    if (!r->m_renderer) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    r->m_canvas = std::make_unique<CanvasRenderer>(r->m_renderer);
    return r;
}

OffscreenRenderer::~OffscreenRenderer() {
    m_canvas.reset();  // its textures belong to the renderer
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

int OffscreenRenderer::width() const { return m_surface->w; }
int OffscreenRenderer::height() const { return m_surface->h; }

Color OffscreenRenderer::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return Color::clear();
    // Rows lie pitch bytes apart, which can be more than width * 4. With a pitch of 16, pixel (2,
    // 1) starts at byte 1 * 16 + 2 * 4 = 24.
    const auto* p = static_cast<const uint8_t*>(m_surface->pixels) + static_cast<size_t>(y) * m_surface->pitch +
                    static_cast<size_t>(x) * 4;
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

PngImage OffscreenRenderer::Capture() const {
    PngImage image;
    image.width = m_surface->w;
    image.height = m_surface->h;
    // The image is packed without row padding, so rows are copied one by one.
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + static_cast<size_t>(y) * image.width * 4,
                    static_cast<const uint8_t*>(m_surface->pixels) + static_cast<size_t>(y) * m_surface->pitch,
                    static_cast<size_t>(image.width) * 4);
    // A screenshot is what the eye sees: no see-through pixels.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool WritePngFile(const std::string& path, const PngImage& image, std::string& error) {
    std::string bytes;
    // Encoding finishes in memory first, so an image that cannot be encoded leaves an existing
    // file untouched.
    if (!EncodePng(image, bytes, error)) return false;
    // Written where the caller waits for it: the run's last act, told at once when it fails.
    if (!WriteFileNow(path, bytes, FileAccess::Shared, &error)) {
        error = "cannot write " + error;
        return false;
    }
    return true;
}

}  // namespace engine
