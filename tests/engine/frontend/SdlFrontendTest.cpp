/*
 * Feeds synthetic SDL events to a window and checks what the engine makes of them. A test pushes
 * events into SDL's queue, runs a frame that takes them in BeginFrame and steps the world, then
 * reads engine::Input, engine::Screen or the player. A second fixture also calls EndFrame and
 * counts presented frames, so that a missed or a needless drawing shows as a wrong count. The SDL
 * queue, the screen size and the environment are shared by the whole process, so the order of
 * set-up and restoring matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/bundle/PngCodec.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/frontend/Gui.h"
#include "engine/frontend/SdlFrontend.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "tests/support/TestWorld.h"

namespace {

// The window front end on SDL's dummy video driver: no window appears, but events, the
// renderer and screenshots take the same paths as on a desktop.
class SdlWindow : public testing_support::TestWorld {
protected:
    // SDL picks its video driver when video starts, so the variable has to be set before Open. The
    // tests' arithmetic rests on the 320x200 size: a click at SDL's y 40 is expected at 200 - 40 =
    // 160.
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
    // BeginFrame takes the events pushed before the call, so the step that follows already sees
    // them as input. There is no EndFrame here: counting presented frames needs Frames() of the
    // fixture below.
    void Frame() {
        window->BeginFrame();
        Step();
    }
    // SDL_Event is a union, so the type decides which member is filled: a motion ignores the
    // button argument, and any other type is filled in as a button event.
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

// A window with a box (a sprite), a text, an outlined box with a material and a GUI label, run
// whole frames (events, the frame, the draw decision) unpaced.
class WindowRedraws : public SdlWindow {
public:
    void SetUp() override {
        SdlWindow::SetUp();
        window->paced = false;
        auto* canvas = engine::RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<engine::Canvas>();
        texture = std::make_shared<engine::Texture2D>();
        texture->width = texture->height = 4;
        texture->pixels.assign(4 * 4 * 4, 255);
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->texture = texture;
        sprite->rect = {0, 0, 4, 4};
        boxRt = engine::RectTransform::Create("Box", canvas->gameObject());
        boxRt->SetSizeDelta({40, 40});
        box = boxRt->gameObject()->AddComponent<engine::Image>();
        box->sprite = sprite;
        auto* textRt = engine::RectTransform::Create("Label", canvas->gameObject());
        textRt->SetSizeDelta({200, 30});
        textRt->SetAnchoredPosition({0, 60});
        text = textRt->gameObject()->AddComponent<engine::Text>();
        text->text = "Play";
        auto* effectRt = engine::RectTransform::Create("Effect", canvas->gameObject());
        effectRt->SetSizeDelta({30, 30});
        effectRt->SetAnchoredPosition({-100, 0});
        effect = effectRt->gameObject()->AddComponent<engine::Image>();
        material = std::make_shared<engine::Material>(engine::Material::kDistortion);
        material->SetFloat("_DistortionPower", 0.1f);
        effect->material = material;
        outline = effectRt->gameObject()->AddComponent<engine::Outline>();
        // The handler reads guiText when it runs, so a test changes the label by assigning the
        // string. It captures this fixture, so TearDown has to remove it by its id.
        gui = engine::Gui::AddHandler([this] { engine::Gui::Label({5, 5, 100, 20}, guiText); });
        Frames(3);
    }
    void TearDown() override {
        engine::Gui::RemoveHandler(gui);
        SdlWindow::TearDown();
    }
    // Whole frames; returns how many presented.
    uint64_t Frames(int count) {
        const uint64_t before = window->presentedFrames();
        for (int i = 0; i < count; ++i) {
            window->BeginFrame();
            Step();
            window->EndFrame();
        }
        return window->presentedFrames() - before;
    }
    static void PushWindowEvent(SDL_Window* w, Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(w);
        SDL_PushEvent(&e);
    }

    // The case lambdas get a plain WindowRedraws&, through which a test class derived from it may
    // not reach the protected `window`. This public accessor gives them the SDL handle.
    SDL_Window* sdlWindow() const { return window->window(); }

    // The same object that the box's sprite holds, so a pixel set here changes the picture while
    // the sprite stays as it was.
    std::shared_ptr<engine::Texture2D> texture;
    std::shared_ptr<engine::Material> material;
    engine::RectTransform* boxRt = nullptr;
    engine::Image* box = nullptr;
    engine::Image* effect = nullptr;
    engine::Text* text = nullptr;
    engine::Outline* outline = nullptr;
    std::string guiText = "fps";
    engine::Gui::HandlerId gui = 0;
};

// The cases run in order in one scene and build on each other: the fill's amount and origin matter
// once the box is Filled, and the turning direction once the fill is Radial360. Moving a case
// ahead of what it builds on can change its count.
TEST_F(WindowRedraws, AnIdleFrameDrawsNothingAndEachChangeDrawsOnce) {
    struct Case {
        const char* name;
        std::function<void(WindowRedraws&)> change;
        // Presented frames out of the four that follow the change; 1 also means that the other
        // three stayed idle.
        uint64_t draws;
    } cases[] = {
        {"nothing", [](WindowRedraws&) {}, 0},
        {"a box moved (a change mark)", [](WindowRedraws& w) { w.boxRt->SetAnchoredPosition({10, 0}); }, 1},
        {"a colour set without a mark", [](WindowRedraws& w) { w.box->color = {1, 0, 0, 1}; }, 1},
        {"a tint", [](WindowRedraws& w) { w.box->tint = {0.5f, 0.5f, 0.5f, 1}; }, 1},
        {"a fill", [](WindowRedraws& w) {
             w.box->type = engine::Image::Type::Filled;
             w.box->fillAmount = 0.5f;
         }, 1},
        {"a fill's amount", [](WindowRedraws& w) { w.box->fillAmount = 0.25f; }, 1},
        {"a fill's origin", [](WindowRedraws& w) { w.box->fillOrigin = 1; }, 1},
        {"a radial fill's direction", [](WindowRedraws& w) {
             w.box->fillMethod = engine::Image::FillMethod::Radial360;
         }, 1},
        {"the other way round", [](WindowRedraws& w) { w.box->fillClockwise = false; }, 1},
        {"the picture's aspect kept", [](WindowRedraws& w) { w.box->preserveAspect = true; }, 1},
        {"a painted pixel", [](WindowRedraws& w) {
             w.texture->SetPixel(0, 0, {0, 0, 1, 1});
         }, 1},
        {"another sprite", [](WindowRedraws& w) { w.box->sprite = std::make_shared<engine::Sprite>(*w.box->sprite); }, 1},
        {"a text's content", [](WindowRedraws& w) { w.text->text = "Stop"; }, 1},
        {"a text's size", [](WindowRedraws& w) { w.text->fontSize = 20; }, 1},
        {"a text's alignment", [](WindowRedraws& w) { w.text->alignment = engine::TextAnchor::MiddleCenter; }, 1},
        {"a text's line spacing", [](WindowRedraws& w) { w.text->lineSpacing = 2; }, 1},
        {"a material's property", [](WindowRedraws& w) { w.material->SetFloat("_DistortionScrollY", 0.5f); }, 1},
        {"an outline's colour", [](WindowRedraws& w) { w.outline->effectColor = {1, 1, 1, 1}; }, 1},
        {"an outline's distance", [](WindowRedraws& w) { w.outline->effectDistance = {2, -2}; }, 1},
        {"the GUI record", [](WindowRedraws& w) { w.guiText = "60 fps"; }, 1},
        {"an expose", [](WindowRedraws& w) { PushWindowEvent(w.sdlWindow(), SDL_WINDOWEVENT_EXPOSED); }, 1},
        {"a new size", [](WindowRedraws& w) { SDL_SetWindowSize(w.sdlWindow(), 400, 300); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A drawing that came late from the case before would show here, instead of being counted
        // for this case.
        ASSERT_EQ(Frames(2), 0u) << "settled before the change";
        c.change(*this);
        EXPECT_EQ(Frames(4), c.draws);
    }
}

// A screenshot draws without presenting: a change it drew still reaches the window.
TEST_F(WindowRedraws, AChangeDrawnForAScreenshotIsStillPresented) {
    box->color = {0, 1, 0, 1};
    std::string error;
    ASSERT_TRUE(window->SaveScreenshot(dataDir() + "/shot.png", error)) << error;
    // Exactly one of three: 0 would mean that the screenshot used up the change, 2 or more that
    // the window did not settle after it.
    EXPECT_EQ(Frames(3), 1u);
}

TEST_F(WindowRedraws, ARunningTweenDrawsEachFrameItRunsAndNoMore) {
    engine::TweenFade(box, 0, 0.1);  // six frames of 1/60 s
    EXPECT_EQ(Frames(1), 1u);
    // Starts at 1 for the frame just checked. The loop adds frames until the alpha reaches 0, here
    // 1 + 5 = 6; the bound of 20 stops a fade that goes on drawing.
    uint64_t running = 1;
    while (box->color.a > 0 && running < 20) running += Frames(1);
    EXPECT_EQ(running, 6u) << "one drawing per frame of the fade";
    EXPECT_EQ(Frames(5), 0u);
}

// Gives a picture made from PNG bytes, with its pixels not decoded yet, as the decoding tests
// need. Its 8x8 size is passed along, so it is known before decoding.
std::shared_ptr<engine::Texture2D> RedPicture() {
    engine::PngImage red;
    red.width = red.height = 8;
    for (int i = 0; i < 64; ++i) red.rgba.insert(red.rgba.end(), {255, 0, 0, 255});
    std::string png, error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_TRUE(engine::EncodePng(red, png, error)) << error;
    return engine::Texture2D::FromPicture(std::make_shared<const std::string>(png), "Red", 8, 8);
}

// A picture still decoding on the runner is waited for (the last picture stays), then drawn.
TEST_F(WindowRedraws, ANewPictureWaitsForItsDecodeThenDrawsOnce) {
    auto picture = RedPicture();
    box->overrideTexture = picture;
    // Decoding ahead is off in this run: nothing decodes the picture until a drawing does.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frames(1), 0u);
    EXPECT_FALSE(picture->pixels.decoded());
    engine::Texture2D::SetDecodeAhead(true);
    uint64_t drawn = 0;
    // Decoding takes real time outside the frames, so each empty frame sleeps 1 ms: 2000 tries
    // allow about two seconds or more. The loop ends at the first frame that presents.
    for (int i = 0; i < 2000 && !drawn; ++i)
        if (!(drawn = Frames(1))) SDL_Delay(1);
    EXPECT_EQ(drawn, 1u);
    EXPECT_TRUE(picture->pixels.decoded());
    EXPECT_EQ(Frames(3), 0u);
}

// A window that lost its picture does not wait: it draws at once, decoding what it needs.
TEST_F(WindowRedraws, AnExposedWindowDrawsAtOnceWhileAPictureDecodes) {
    auto picture = RedPicture();
    box->overrideTexture = picture;
    EXPECT_EQ(Frames(1), 0u);
    PushWindowEvent(sdlWindow(), SDL_WINDOWEVENT_EXPOSED);
    EXPECT_EQ(Frames(1), 1u);
    // With decoding ahead off, the drawing itself has to have decoded the picture.
    EXPECT_TRUE(picture->pixels.decoded());
}

TEST_F(SdlWindow, TheMouseIsTheFirstFingerWithTheOriginAtTheBottomLeft) {
    Push(SDL_MOUSEMOTION, 10, 10);  // not touching: no finger
    Frame();
    EXPECT_TRUE(engine::Input::pointerEvents().empty());

    Push(SDL_MOUSEBUTTONDOWN, 100, 40);
    Frame();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    // SDL counts y from the top and the engine from the bottom: on the 200 px high screen y 40
    // becomes 160.
    EXPECT_EQ(engine::Input::mousePosition(), (engine::Vector2{100, 160}));

    Push(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);  // other buttons are not fingers
    Push(SDL_MOUSEMOTION, 120, 50);
    Frame();
    // One event, the move: the right button's press added none. The size is asserted because
    // element 0 is read next.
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
        // The release matters to the next case too: Escape and SDLK_AC_BACK share one KeyCode,
        // which has to be up before it can go down again.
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
    // The top left corner is y 300 at the new height; a flip made with the old one would give 200.
    EXPECT_EQ(engine::Input::mousePosition(), (engine::Vector2{0, 300}));
}

// F11 and Alt+Enter switch between the window and the full display, as on desktops; the game sees
// each switch as a new screen and never sees the keys. Enter alone is the game's.
// A window that loses focus or is minimised may be closed from outside next: what the game saved
// is on the disk before the frame that heard it ends.
TEST_F(SdlWindow, LosingFocusOrBeingMinimisedPutsTheSavesOnDisk) {
    for (Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SCOPED_TRACE(static_cast<int>(event));
        // A slow disk: the writer is still busy when the event comes.
        engine::FileSyscalls slow = engine::DefaultFileSyscalls();
        // Still calls the real fsync, but 50 ms late: without the delay the write could be
        // finished before the event, and the test would pass with no flush at all.
        slow.fsync = [](int fd) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return ::fsync(fd);
        };
        const engine::FileSyscalls saved = engine::SetFileSyscallsForTests(slow);
        // The event's number is in the name, so that the second pass cannot find the file of the
        // first.
        const std::string path = dataDir() + "/save" + std::to_string(event);
        ASSERT_TRUE(engine::WriteFileAtomic(path, "saved"));
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(window->window());
        SDL_PushEvent(&e);
        // Frame() has no EndFrame, so the save has to reach the disk within BeginFrame or the
        // step.
        Frame();
        EXPECT_TRUE(std::filesystem::exists(path)) << "straight from the disk";
        engine::SetFileSyscallsForTests(saved);
    }
}

TEST_F(SdlWindow, F11AndAltEnterToggleFullscreen) {
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    struct Case {
        const char* name;
        SDL_Keycode key;
        Uint16 mod;
        // The key the game would get if the press were passed on; it must not show up.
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
        // The release and the second press are queued together and taken in order by one
        // BeginFrame. The release comes first, so the press is a new one and not a key held down.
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
    // Run returns the number of frames it ran. 100 is the limit, and 0 comes back because the
    // queued quit is met before the first frame.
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
    // Gives the red byte alone, from rows of 320 pixels of 4 bytes: (160, 100) is byte (100 * 320
    // + 160) * 4 = 128640. The size checks above keep the index inside the data.
    auto at = [&](int x, int y) { return png.rgba[(static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 4]; };
    EXPECT_EQ(at(160, 100), 255) << "the red box in the middle";
    EXPECT_EQ(at(100, 100), 0);
}

// A window opened without a size takes the largest 16:9 size that fits the display.
TEST_F(SdlWindow, AWindowWithoutASizeIsTheLargestSixteenByNineOnTheDisplay) {
    // Expected sizes are cut down to whole pixels. For 1366x768 the height is the limit: 768 * 16
    // / 9 = 1365.3 gives 1365, and 1365 * 9 / 16 = 767.8 gives 767. For 1080x1920 it is the width:
    // 1080 * 9 / 16 = 607.5 gives 607.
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
    // The usable bounds leave out what the desktop keeps for itself, such as a task bar, and the
    // window has to fit within those.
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
    // getenv's pointer may not survive the setenv below, so the value is copied. Later the pointer
    // serves only to tell a variable that was unset from one that was empty.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    std::string error;
    testing::internal::CaptureStderr();
    auto audio = engine::SdlMixerAudio::Open(error);
    audio.reset();
    const std::string printed = testing::internal::GetCapturedStderr();
    // Put back before the checks, so that later tests in the process find the driver they started
    // with.
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
    // alsa-lib starts its messages with this prefix; other output on stderr does not fail the
    // test.
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    if (!audio) {
        EXPECT_FALSE(error.empty()) << "no device comes with its reason";
    }
}

}  // namespace
