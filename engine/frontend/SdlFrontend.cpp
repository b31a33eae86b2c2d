#include "engine/frontend/SdlFrontend.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileIO.h"
#include "engine/core/Player.h"
#include "engine/frontend/OffscreenRenderer.h"
#include "engine/frontend/X11ErrorGuard.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// A frame uploads pictures for at most this long; a new picture waits for pictures decoding on
// the runner at most this many milliseconds, then draws (decoding what is left itself).
constexpr double kUploadSeconds = 0.006;
constexpr uint64_t kMaxHoldMs = 500;

KeyCode MapKey(SDL_Keycode key) {
    // SDL's letter and digit keycodes are consecutive character codes, so the offset carries over:
    // SDLK_c gives KeyCode::A + 2. This needs A to Z and Alpha0 to Alpha9 to stay consecutive in
    // KeyCode.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    // F1 to F12 are consecutive in SDL as well; later function keys are outside this range and end
    // as None.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_SLASH: return KeyCode::Slash;
        // Handle drops keys that map to None, so a new key needs an entry here before the game can
        // see it.
        default: return KeyCode::None;
    }
}
}  // namespace

void SdlFrontend::FitSixteenByNine(int displayWidth, int displayHeight, int& width, int& height) {
    width = std::min(displayWidth, displayHeight * 16 / 9);
    height = width * 9 / 16;
}

std::unique_ptr<SdlFrontend> SdlFrontend::Open(const std::string& title, const WindowOptions& options,
                                               std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    // The window's own size: as asked, else the largest 16:9 size in the display's usable area.
    int width = options.width, height = options.height;
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, Screen::width(), Screen::height()};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        FitSixteenByNine(usable.w, usable.h, width, height);
    }
    const int windowedWidth = width, windowedHeight = height;
    // Full screen opens at the display's size, also where no window manager resizes the window.
    SDL_Rect display{0, 0, width, height};
    if (options.fullscreen && SDL_GetDisplayBounds(0, &display) == 0) {
        width = display.w;
        height = display.h;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    std::unique_ptr<SdlFrontend> f(new SdlFrontend());
    f->m_windowedWidth = windowedWidth;
    f->m_windowedHeight = windowedHeight;
    f->m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!f->m_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_ShowWindow(f->m_window);
    // A fitted window with its frame stays inside the display's usable area (the frame is known
    // once the window shows, where a window manager draws one).
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_Rect usable;
    if (options.width <= 0 && !options.fullscreen && SDL_GetWindowBordersSize(f->m_window, &top, &left, &bottom, &right) == 0 &&
        SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(f->m_window), &usable) == 0 && (top + bottom > 0 || left + right > 0)) {
        FitSixteenByNine(usable.w - left - right, usable.h - top - bottom, width, height);
        f->m_windowedWidth = width;
        f->m_windowedHeight = height;
        SDL_SetWindowSize(f->m_window, width, height);
        SDL_SetWindowPosition(f->m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    f->m_renderer = SDL_CreateRenderer(f->m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!f->m_renderer) f->m_renderer = SDL_CreateRenderer(f->m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!f->m_renderer) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        return nullptr;
    }
    f->m_canvas = std::make_unique<CanvasRenderer>(f->m_renderer);
    f->UpdateScreenSize();
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string(driver) == "x11") X11ErrorGuard::Install();
    return f;
}

SdlFrontend::~SdlFrontend() {
    // A window destroyed from outside makes its own destruction fail: that error must reach the
    // guard before SDL's video ends and puts back Xlib's handler, which exits the process.
    void* display = X11ErrorGuard::DisplayOf(m_window);
    m_canvas.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    X11ErrorGuard::Drain(display);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlFrontend::Attach(Player&) {
    // Pictures are drawn: those of new templates are decoded ahead, on the runner.
    Texture2D::SetDecodeAhead(true);
    std::string error;
    // A failed open leaves the audio backend as it was, so a machine without sound still runs the
    // game.
    if (auto mixer = SdlMixerAudio::Open(error))
        Audio::SetBackend(std::move(mixer));
    else
        Debug::LogWarning("no sound device, playing silently: " + error);
}

void SdlFrontend::ToggleFullscreen() {
    if (!fullscreen()) {
        SDL_GetWindowSize(m_window, &m_windowedWidth, &m_windowedHeight);
        SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(m_window, 0);
        // Not every video driver gives the window its size back.
        if (m_windowedWidth > 0 && m_windowedHeight > 0) SDL_SetWindowSize(m_window, m_windowedWidth, m_windowedHeight);
    }
    UpdateScreenSize();
}

bool SdlFrontend::fullscreen() const {
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlFrontend::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    // The sizes stay zero when the query fails, and an empty output is no use for layout either;
    // in both cases Screen keeps its last good size.
    if (w > 0 && h > 0) Screen::SetSize(w, h);
}

// Converts window units with y down to screen pixels with y up. For an 800x600 window over a
// 1600x1200 output both scales are 2, so (100, 50) becomes (200, 1200 - 100) = (200, 1100). The
// max with 1 guards the division against a zero-sized window.
Vector2 SdlFrontend::ToScreen(int windowX, int windowY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, ww));
    float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(1, wh));
    return {static_cast<float>(windowX) * sx, static_cast<float>(Screen::height()) - static_cast<float>(windowY) * sy};
}

void SdlFrontend::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            if (Player* p = Player::Current()) p->Quit();
            break;
        case SDL_WINDOWEVENT:
            // A new size, or a display of another density: the game sees a new screen.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                UpdateScreenSize();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                m_exposed = true;
            // A desktop app that loses focus or is minimised may be closed without another word,
            // as a phone app in the background: what it saved goes to the disk now.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                FlushFileWrites();
            break;
        case SDL_DISPLAYEVENT:
            UpdateScreenSize();
            m_exposed = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                m_mouseDown = true;
                Input::PushPointer(PointerPhase::Down, ToScreen(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                m_mouseDown = false;
                Input::PushPointer(PointerPhase::Up, ToScreen(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // A finger only moves while it touches.
            if (m_mouseDown) Input::PushPointer(PointerPhase::Move, ToScreen(e.motion.x, e.motion.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The desktop's fullscreen keys belong to the window, not to the game.
            if (e.key.keysym.sym == SDLK_F11 ||
                ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
                if (e.type == SDL_KEYDOWN && e.key.repeat == 0) ToggleFullscreen();
                break;
            }
            if (e.key.repeat == 0)
                if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) Input::PushKey(k, e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            Input::PushText(e.text.text);
            break;
        default:
            break;
    }
}

// Empties SDL's queue on each call instead of taking one event, so input does not pile up when
// several events arrive per frame.
void SdlFrontend::BeginFrame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    // The window destroyed from outside: the same as closing it.
    if (X11ErrorGuard::TakeWindowLost())
        if (Player* p = Player::Current()) p->Quit();
}

void SdlFrontend::EndFrame() {
    bool draw = m_canvas->PictureChanged() || m_exposed;
    // A new picture waits, showing the last one, while its pictures upload a slice a frame; a
    // window that lost its picture draws at once.
    if (draw && !m_exposed && !m_canvas->UploadPictures(kUploadSeconds)) {
        const uint64_t now = SDL_GetTicks64();
        if (!m_heldSince) m_heldSince = now;
        if (now - m_heldSince < kMaxHoldMs) draw = false;
    }
    if (draw) {
        m_canvas->DrawFrame();
        SDL_RenderPresent(m_renderer);
        m_exposed = false;
        m_heldSince = 0;
        ++m_presented;
    }
    Pace(draw);
}

void SdlFrontend::Pace(bool presented) {
    // Vsync paces most displays when a frame presents; a set frame rate caps the rest, and frames
    // that present nothing keep to the display's rate.
    if (!paced) return;
    int fps = Application::targetFrameRate();
    if (fps <= 0 && !presented) {
        SDL_DisplayMode mode{};
        int display = SDL_GetWindowDisplayIndex(m_window);
        fps = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    }
    uint64_t now = SDL_GetTicks64();
    if (fps > 0) {
        uint64_t frameMs = 1000 / static_cast<uint64_t>(fps);
        if (m_lastFrameEnd && now - m_lastFrameEnd < frameMs) SDL_Delay(static_cast<Uint32>(frameMs - (now - m_lastFrameEnd)));
        now = SDL_GetTicks64();
    }
    m_lastFrameEnd = now;
}

bool SdlFrontend::SaveScreenshot(const std::string& path, std::string& error) {
    // What was presented is gone from the back buffer: draw the same state again and read it. The
    // window still shows the last frame presented, so the next frame draws again.
    m_canvas->DrawFrame();
    m_exposed = true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    PngImage image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
        error = std::string("cannot read the window's pixels: ") + SDL_GetError();
        return false;
    }
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return WritePngFile(path, image, error);
}

}  // namespace engine
