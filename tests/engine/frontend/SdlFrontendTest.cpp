#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/bundle/PngCodec.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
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
    void SetUp() override {
        TestWorld::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::Screen::SetSize(320, 200);
        std::string error;
        window = engine::SdlFrontend::Open("test", error);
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
    static void PushKey(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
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

    SDL_Window* sdlWindow() const { return window->window(); }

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

TEST_F(WindowRedraws, AnIdleFrameDrawsNothingAndEachChangeDrawsOnce) {
    struct Case {
        const char* name;
        std::function<void(WindowRedraws&)> change;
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
    EXPECT_EQ(Frames(3), 1u);
}

TEST_F(WindowRedraws, ARunningTweenDrawsEachFrameItRunsAndNoMore) {
    engine::TweenFade(box, 0, 0.1);  // six frames of 1/60 s
    EXPECT_EQ(Frames(1), 1u);
    uint64_t running = 1;
    while (box->color.a > 0 && running < 20) running += Frames(1);
    EXPECT_EQ(running, 6u) << "one drawing per frame of the fade";
    EXPECT_EQ(Frames(5), 0u);
}

std::shared_ptr<engine::Texture2D> RedPicture() {
    engine::PngImage red;
    red.width = red.height = 8;
    for (int i = 0; i < 64; ++i) red.rgba.insert(red.rgba.end(), {255, 0, 0, 255});
    std::string png, error;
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
    EXPECT_TRUE(picture->pixels.decoded());
}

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

}  // namespace
