// Drawn frames in the window front end (SDL's dummy video driver: its renderer is the software
// one) and full redraws of chapter 1's room offscreen.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Startup.h"
#include "devtools/walkthrough/Walkthrough.h"
#include "devtools/walkthrough/WalkthroughPlayer.h"
#include "engine/core/Application.h"
#include "engine/core/Player.h"
#include "engine/core/Resources.h"
#include "engine/frontend/OffscreenRenderer.h"
#include "engine/frontend/SdlFrontend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/missions/MissionManager.h"
#include "tests/support/BundleFixtures.h"
#include "PackedGame.h"
#include "DrawScene.h"
#include "Reference.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void UseDummyVideoUnlessSet() {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
}

void PushExpose(SDL_Window* window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&e);
}

// A screenful of 600 elements: opaque and translucent boxes, sprites and texts.
engine::RectTransform* BuildScene() {
    auto* canvas = bench::CreateCanvas();
    auto sprite = bench::GreySprite();
    engine::RectTransform* moved = nullptr;
    for (int i = 0; i < 600; ++i) {
        auto* rt = engine::RectTransform::Create("E" + std::to_string(i), canvas->gameObject());
        rt->SetAnchoredPosition({static_cast<float>(i % 30) * 36 - 540, static_cast<float>(i / 30) * 30 - 300});
        rt->SetSizeDelta({48, 40});
        if (i % 10 == 0) {
            auto* text = rt->gameObject()->AddComponent<engine::Text>();
            text->text = "Play";
            text->fontSize = 18;
        } else {
            auto* image = rt->gameObject()->AddComponent<engine::Image>();
            image->color = {1, 1, 1, i % 3 == 0 ? 0.5f : 1.f};
            if (i % 2 == 0) image->sprite = sprite;
        }
        if (i == 301) moved = rt;
    }
    return moved;
}

// Mode 0: every frame exposed (a full redraw); 1: idle frames; 2: one box moves each frame.
void BM_WindowFrame(benchmark::State& state) {
    UseDummyVideoUnlessSet();
    engine::Player player(std::make_unique<engine::FixedStepClock>());
    engine::Screen::SetSize(1136, 640);
    engine::RectTransform* moved = BuildScene();
    std::string error;
    auto window = engine::SdlFrontend::Open("bench", {1136, 640}, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    window->paced = false;
    auto frame = [&] {
        window->BeginFrame();
        player.Frame();
        window->EndFrame();
    };
    for (int i = 0; i < 3; ++i) frame();
    const int mode = static_cast<int>(state.range(0));
    bench::Reference ref(state);
    int step = 0;
    uint64_t presented = 0;
    for (auto _ : state) {
        ++step;
        ref.Measure([&] {
            if (mode == 0) PushExpose(window->window());
            if (mode == 2) moved->SetAnchoredPosition({static_cast<float>(step % 50), 0});
            const uint64_t before = window->presentedFrames();
            frame();
            presented += window->presentedFrames() - before;
        });
        // The reference: the same scene redrawn whole (sampled: it costs a hundred idle frames).
        if (mode != 0 && step % 64 != 1) continue;
        ref.Baseline([&] {
            PushExpose(window->window());
            frame();
        });
    }
    ref.Report();
    state.counters["presented_share"] = static_cast<double>(presented) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("mode")->UseManualTime()->Unit(benchmark::kMicrosecond);

// Chapter 1 as a player enters it: the title, its start button, the opening chat read.
constexpr const char* kIntoChapterOne = R"(wait window Window_Start within 3000
tap UIRoot/WindowDown/Window_Start/BtnStart
wait window Window_Chat
wait seconds 4
tap UIRoot/WindowMid/Window_Chat/Mask
wait seconds 4
tap UIRoot/WindowMid/Window_Chat/Mask
wait seconds 4
tap UIRoot/WindowMid/Window_Chat/Mask
wait not window Window_Chat
wait seconds 2
)";
constexpr const char* kToTheTitle = "wait window Window_Start within 3000\nwait seconds 1\n";

// Starts the game on the packed bundles in a fresh data folder; `frame` runs one frame.
void StartGame(const std::filesystem::path& data) {
    bench::UseFreshDataFolder(data);
    bench::UsePackedContent();
    app::Startup::Run();
}

// Plays a script to its end; false, with the reason, when it fails.
template <class Frame>
bool Play(const char* text, Frame&& frame, std::string& error) {
    auto script = devtools::Walkthrough::Parse(text, "bench", error);
    if (!script) return false;
    devtools::WalkthroughPlayer replay(*script, {});
    replay.Start();
    for (int i = 0; i < 100000 && !replay.finished(); ++i) frame();
    if (replay.succeeded()) return true;
    error = replay.finished() ? replay.error() : "the script never ended";
    return false;
}

// A full redraw of chapter 1's room through the software renderer, against one plain fill of the
// screen; mode 0 blends every picture, 1 copies the opaque ones unblended.
void BM_Chapter1RoomRedraw(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "kestrel_room_redraw_bench";
    {
        engine::Player player(std::make_unique<engine::FixedStepClock>());
        engine::Screen::SetSize(1136, 640);
        std::string error;
        auto offscreen = engine::OffscreenRenderer::Create(1136, 640, error);
        if (offscreen) StartGame(data);
        if (!offscreen || !Play(kIntoChapterOne, [&] { player.Frame(); }, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        offscreen->canvas().copyOpaqueUnblended = state.range(0) == 1;
        offscreen->DrawFrame();  // pictures decoded and uploaded once
        std::vector<uint32_t> frame(1136 * 640);
        const std::vector<bench::PlainBox> screen = {{0, 0, 1136, 640}};
        bench::Reference ref(state);
        for (auto _ : state) {
            ref.Measure([&] { offscreen->DrawFrame(); });
            ref.Baseline([&] { bench::FillBoxes(frame, screen); });
        }
        ref.Report();
        app::Startup::ResetForTests();
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_Chapter1RoomRedraw)->Arg(0)->Arg(1)->ArgName("unblended")->UseManualTime()->Unit(benchmark::kMillisecond);

// Entering chapter 1 from the title in the window for the first time, frames paced at 60 Hz (the
// waits untimed): the frame in which the chapter opens, the first frame from it on that
// presents, and the longest frame of the two seconds after the tap; the worst of three runs.
void BM_RoomFirstFrame(benchmark::State& state) {
    UseDummyVideoUnlessSet();
    const auto data = std::filesystem::temp_directory_path() / "kestrel_room_first_frame_bench";
    for (auto _ : state) {
        engine::Player player(std::make_unique<engine::FixedStepClock>());
        engine::Screen::SetSize(1136, 640);
        std::string error;
        auto window = engine::SdlFrontend::Open("bench", {1136, 640}, error);
        if (!window) {
            state.SkipWithError(error.c_str());
            return;
        }
        window->Attach(player);
        window->paced = false;
        StartGame(data);
        auto next = Clock::now();
        double last = 0;
        auto frame = [&] {
            std::this_thread::sleep_until(next);
            next = Clock::now() + std::chrono::microseconds(16667);
            const auto start = Clock::now();
            window->BeginFrame();
            player.Frame();
            window->EndFrame();
            last = Seconds(start);
        };
        if (!Play(kToTheTitle, frame, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        double openFrame = -1, firstDrawn = -1, longest = 0;
        int framesToDraw = 0;
        uint64_t presented = 0;
        auto watched = [&] {
            frame();
            longest = std::max(longest, last);
            if (openFrame < 0 && MissionManager::Instance()->MissionNowIndex() >= 0) {
                openFrame = last;
                presented = window->presentedFrames() - 1;  // the opening frame counts when it presents
            }
            if (openFrame >= 0 && firstDrawn < 0) {
                if (window->presentedFrames() > presented)
                    firstDrawn = last;
                else
                    ++framesToDraw;
            }
        };
        if (!Play("tap UIRoot/WindowDown/Window_Start/BtnStart\nwait seconds 2\n", watched, error) || firstDrawn < 0) {
            state.SkipWithError(error.empty() ? "the chapter never drew" : error.c_str());
            return;
        }
        state.SetIterationTime(firstDrawn);
        // The worst of the runs.
        auto worst = [&](const char* name, double value) {
            state.counters[name] = std::max(static_cast<double>(state.counters[name]), value);
        };
        worst("first_drawn_frame_ms", firstDrawn * 1e3);
        worst("frames_to_first_draw", framesToDraw);
        worst("open_frame_ms", openFrame * 1e3);
        worst("longest_frame_ms", longest * 1e3);
        app::Startup::ResetForTests();
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_RoomFirstFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
