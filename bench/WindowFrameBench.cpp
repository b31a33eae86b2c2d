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
#include <vector>

#include "app/Startup.h"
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
    auto* canvas = engine::RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<engine::Canvas>();
    auto texture = std::make_shared<engine::Texture2D>();
    texture->width = texture->height = 64;
    texture->pixels.assign(64 * 64 * 4, 200);
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    sprite->rect = {0, 0, 64, 64};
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
    auto window = engine::SdlFrontend::Open("bench", error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto frame = [&] {
        window->BeginFrame();
        player.Frame();
        window->EndFrame();
    };
    for (int i = 0; i < 3; ++i) frame();
    const int mode = static_cast<int>(state.range(0));
    bench::Reference ref(state);
    int step = 0;
    for (auto _ : state) {
        ref.Measure([&] {
            if (mode == 0) PushExpose(window->window());
            if (mode == 2) moved->SetAnchoredPosition({static_cast<float>(step++ % 50), 0});
            frame();
        });
        // The reference: the same scene redrawn whole.
        ref.Baseline([&] {
            PushExpose(window->window());
            frame();
        });
    }
    ref.Report();
}
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("mode")->UseManualTime()->Unit(benchmark::kMicrosecond);

// Starts the game on the packed bundles in a fresh data folder, up to its title screen.
bool StartGame(const std::filesystem::path& data, engine::Player& player, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    engine::Resources::SetRoot(KESTREL_BENCH_RESOURCES_DIR);
    engine::Application::SetStreamingAssetsPath(fs::path(KESTREL_BENCH_STREAMING_DIR).parent_path().string());
    engine::Application::SetPersistentDataPath(data.string());
    app::Startup::Run();
    for (int i = 0; i < 100000 && !(GameManager::Instance() && GameManager::Instance()->IsStarted()); ++i) {
        player.Frame();
        testing_support::PauseBriefly();
    }
    if (!GameManager::Instance() || !GameManager::Instance()->IsStarted()) {
        error = "the title screen never opened";
        return false;
    }
    GameDataManager::GetMissionDatas(0);
    return true;
}

// A full redraw of chapter 1's room through the software renderer, against one plain fill of the
// screen.
void BM_Chapter1RoomRedraw(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "kestrel_room_redraw_bench";
    {
        engine::Player player(std::make_unique<engine::FixedStepClock>());
        engine::Screen::SetSize(1136, 640);
        std::string error;
        auto offscreen = engine::OffscreenRenderer::Create(1136, 640, error);
        if (!offscreen || !StartGame(data, player, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        MissionManager::Instance()->OpenMission(MissionName::Mission1);
        for (int i = 0; i < 200; ++i) player.Frame();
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
BENCHMARK(BM_Chapter1RoomRedraw)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opening chapter 1's room in the window for the first time: the longest frame of the first
// second after the open (the open itself runs in the first), and the first frame that presents.
void BM_RoomFirstFrame(benchmark::State& state) {
    UseDummyVideoUnlessSet();
    const auto data = std::filesystem::temp_directory_path() / "kestrel_room_first_frame_bench";
    for (auto _ : state) {
        engine::Player player(std::make_unique<engine::FixedStepClock>());
        engine::Screen::SetSize(1136, 640);
        std::string error;
        auto window = engine::SdlFrontend::Open("bench", error);
        if (!window) {
            state.SkipWithError(error.c_str());
            return;
        }
        window->Attach(player);
        if (!StartGame(data, player, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int i = 0; i < 30; ++i) {
            window->BeginFrame();
            player.Frame();
            window->EndFrame();
        }
        // Frames unpaced: the time is the frame's own.
        engine::Application::SetTargetFrameRate(0);
        double longest = 0, total = 0;
        for (int i = 0; i < 60; ++i) {
            const auto start = Clock::now();
            window->BeginFrame();
            if (i == 0) MissionManager::Instance()->OpenMission(MissionName::Mission1);
            player.Frame();
            window->EndFrame();
            const double s = Seconds(start);
            longest = std::max(longest, s);
            total += s;
        }
        state.SetIterationTime(longest);
        state.counters["longest_frame_ms"] = longest * 1e3;
        state.counters["mean_frame_ms"] = total / 60 * 1e3;
        app::Startup::ResetForTests();
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_RoomFirstFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
