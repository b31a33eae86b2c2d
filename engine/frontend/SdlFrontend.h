#pragma once
#include <memory>
#include <string>

#include "engine/frontend/CanvasRenderer.h"
#include "engine/frontend/Frontend.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

// A resizable desktop window drawn by SDL2's renderer: the mouse acts as the first finger,
// Escape is the back key, closing the window ends the run, and sound goes to the sound device.
// The canvas follows the window's size.
class SdlFrontend : public Frontend {
public:
    struct WindowOptions {
        // The window's size; 0 x 0 is the largest 16:9 size that fits the display.
        int width = 0, height = 0;
        bool fullscreen = false;
    };
    // Null, with the reason, when no window can be opened.
    static std::unique_ptr<SdlFrontend> Open(const std::string& title, const WindowOptions& options, std::string& error);
    ~SdlFrontend() override;

    // The largest 16:9 size inside a display of this size (a whole number of pixels, never larger).
    static void FitSixteenByNine(int displayWidth, int displayHeight, int& width, int& height);
    // Full screen on the window's display, or back to the window (F11, Alt+Enter).
    void ToggleFullscreen();
    bool fullscreen() const;

    const char* name() const override { return "window"; }
    std::unique_ptr<Clock> CreateClock() override { return std::make_unique<RealClock>(); }
    void Attach(Player& player) override;
    void BeginFrame() override;
    void EndFrame() override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    SDL_Window* window() const { return m_window; }
    // Off: frames run as fast as they can (benchmarks and tests).
    bool paced = true;
    // Frames drawn and presented: a frame whose picture is the last one's draws nothing.
    uint64_t presentedFrames() const { return m_presented; }

private:
    SdlFrontend() = default;
    void Handle(const SDL_Event& event);
    void UpdateScreenSize();
    Vector2 ToScreen(int windowX, int windowY) const;

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<CanvasRenderer> m_canvas;
    void Pace(bool presented);

    bool m_mouseDown = false;
    int m_windowedWidth = 0, m_windowedHeight = 0;  // before the last switch to full screen
    // The window lost its picture or changed its size: the next frame draws whatever changed.
    bool m_exposed = true;
    // Since when a new picture has waited for its pictures to upload (0: it does not wait).
    uint64_t m_heldSince = 0;
    uint64_t m_presented = 0;
    uint64_t m_lastFrameEnd = 0;
};

}  // namespace engine
