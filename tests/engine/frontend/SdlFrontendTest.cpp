#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/bundle/PngCodec.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/frontend/SdlFrontend.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

// The window front end on SDL's dummy video driver: no window appears, but events, the
// renderer and screenshots take the same paths as on a desktop.
class SdlWindow : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::Screen::SetSize(320, 200);
        std::string error;
        window = engine::SdlFrontend::Open("test", {320, 200}, error);
        ASSERT_TRUE(window) << error;
    }
    void TearDown() override {
        window.reset();
        TestWorld::TearDown();
    }
    void Frame() {
        window->BeginFrame();
        Step();
    }
    static void Push(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void PushKey(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<engine::SdlFrontend> window;
};

TEST_F(SdlWindow, TheMouseIsTheFirstFingerWithTheOriginAtTheBottomLeft) {
    Push(SDL_MOUSEMOTION, 10, 10);  // not touching: no finger
    Frame();
    EXPECT_TRUE(engine::Input::pointerEvents().empty());

    Push(SDL_MOUSEBUTTONDOWN, 100, 40);
    Frame();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_EQ(engine::Input::mousePosition(), (engine::Vector2{100, 160}));

    Push(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);  // other buttons are not fingers
    Push(SDL_MOUSEMOTION, 120, 50);
    Frame();
    ASSERT_EQ(engine::Input::pointerEvents().size(), 1u);
    EXPECT_EQ(engine::Input::pointerEvents()[0].phase, engine::PointerPhase::Move);
    EXPECT_EQ(engine::Input::mousePosition(), (engine::Vector2{120, 150}));

    Push(SDL_MOUSEBUTTONUP, 120, 50);
    Frame();
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
}

TEST_F(SdlWindow, KeysMapToKeyCodesAndEscapeIsTheBackKey) {
    struct Case {
        SDL_Keycode sdl;
        engine::KeyCode key;
    } cases[] = {
        {SDLK_ESCAPE, engine::KeyCode::Escape}, {SDLK_AC_BACK, engine::KeyCode::Escape},
        {SDLK_m, engine::KeyCode::M},           {SDLK_PERIOD, engine::KeyCode::Period},
        {SDLK_COMMA, engine::KeyCode::Comma},   {SDLK_SLASH, engine::KeyCode::Slash},
        {SDLK_7, engine::KeyCode::Alpha7},      {SDLK_F12, engine::KeyCode::F12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl));
        PushKey(c.sdl, true);
        Frame();
        EXPECT_TRUE(engine::Input::GetKeyDown(c.key));
        PushKey(c.sdl, false);
        Frame();
        EXPECT_TRUE(engine::Input::GetKeyUp(c.key));
    }
}

TEST_F(SdlWindow, TheScreenFollowsTheWindowsSize) {
    SDL_SetWindowSize(window->window(), 400, 300);
    Frame();
    EXPECT_EQ(engine::Screen::width(), 400);
    EXPECT_EQ(engine::Screen::height(), 300);
    Push(SDL_MOUSEBUTTONDOWN, 0, 0);
    Frame();
    EXPECT_EQ(engine::Input::mousePosition(), (engine::Vector2{0, 300}));
}

// F11 and Alt+Enter switch between the window and the full display, as on desktops; the game sees
// each switch as a new screen and never sees the keys. Enter alone is the game's.
TEST_F(SdlWindow, F11AndAltEnterToggleFullscreen) {
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    struct Case {
        const char* name;
        SDL_Keycode key;
        Uint16 mod;
        engine::KeyCode seen;
    } cases[] = {
        {"F11", SDLK_F11, KMOD_NONE, engine::KeyCode::F11},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, engine::KeyCode::Return},
        {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, engine::KeyCode::Return},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PushKey(c.key, true, c.mod);
        Frame();
        EXPECT_TRUE(window->fullscreen());
        EXPECT_EQ(engine::Screen::width(), display.w);
        EXPECT_EQ(engine::Screen::height(), display.h);
        EXPECT_FALSE(engine::Input::GetKeyDown(c.seen));
        PushKey(c.key, false, c.mod);
        PushKey(c.key, true, c.mod);
        Frame();
        Frame();  // the window's new size comes as an event
        EXPECT_FALSE(window->fullscreen());
        EXPECT_EQ(engine::Screen::width(), 320);
        EXPECT_EQ(engine::Screen::height(), 200);
        PushKey(c.key, false, c.mod);
        Frame();
    }
    PushKey(SDLK_RETURN, true);
    Frame();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Return));
}

TEST_F(SdlWindow, ClosingTheWindowEndsTheRun) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_EQ(window->Run(player(), 100), 0u);
    EXPECT_TRUE(player().quitRequested());
}

TEST_F(SdlWindow, ScreenshotIsReadFromTheWindowsRenderer) {
    auto* canvas = engine::RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<engine::Canvas>();
    auto* box = engine::RectTransform::Create("Box", canvas->gameObject());
    box->SetSizeDelta({20, 20});
    box->gameObject()->AddComponent<engine::Image>()->color = engine::Color{1, 0, 0, 1};
    EXPECT_EQ(window->Run(player(), 2), 2u);
    std::string path = dataDir() + "/window.png", error;
    ASSERT_TRUE(window->SaveScreenshot(path, error)) << error;
    engine::PngImage png;
    ASSERT_TRUE(engine::DecodePng(*engine::ReadFile(path), png, error)) << error;
    ASSERT_EQ(png.width, 320);
    ASSERT_EQ(png.height, 200);
    auto at = [&](int x, int y) { return png.rgba[(static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 4]; };
    EXPECT_EQ(at(160, 100), 255) << "the red box in the middle";
    EXPECT_EQ(at(100, 100), 0);
}

// A window opened without a size takes the largest 16:9 size that fits the display.
TEST_F(SdlWindow, AWindowWithoutASizeIsTheLargestSixteenByNineOnTheDisplay) {
    struct Case {
        int displayW, displayH, w, h;
    } cases[] = {
        {1920, 1080, 1920, 1080}, {2400, 1080, 1920, 1080}, {1024, 768, 1024, 576},
        {800, 480, 800, 450},     {1080, 1920, 1080, 607},  {1366, 768, 1365, 767},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.displayW) + "x" + std::to_string(c.displayH));
        int w = 0, h = 0;
        engine::SdlFrontend::FitSixteenByNine(c.displayW, c.displayH, w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_LE(w, c.displayW);
        EXPECT_LE(h, c.displayH);
    }
    window.reset();
    std::string error;
    window = engine::SdlFrontend::Open("test", {}, error);
    ASSERT_TRUE(window) << error;
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    int w = 0, h = 0;
    engine::SdlFrontend::FitSixteenByNine(usable.w, usable.h, w, h);
    EXPECT_EQ(engine::Screen::width(), w);
    EXPECT_EQ(engine::Screen::height(), h);
}

}  // namespace

namespace {

// Looking for a sound device on ALSA prints nothing on the console, found or not: a machine without
// a card plays silently, and the one reason goes to the caller.
TEST(SdlSound, LookingForTheDeviceIsQuiet) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    std::string error;
    testing::internal::CaptureStderr();
    auto audio = engine::SdlMixerAudio::Open(error);
    audio.reset();
    const std::string printed = testing::internal::GetCapturedStderr();
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    if (!audio) {
        EXPECT_FALSE(error.empty()) << "no device comes with its reason";
    }
}

}  // namespace
