// Walkthroughs replayed headless from a fresh save, as `./play` does without a display: chapter 1
// alone, and the whole game (title, chapters 1 to 5, the ending). Frames per second of wall time,
// and simulated seconds (fixed 1/60 s steps) per wall second. The reference is real time itself:
// "ratio" is wall time over simulated time (the inverse of sim_s_per_wall_s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/Startup.h"
#include "devtools/walkthrough/Walkthrough.h"
#include "devtools/walkthrough/WalkthroughPlayer.h"
#include "engine/core/Application.h"
#include "engine/core/Player.h"
#include "engine/core/Resources.h"
#include "PackedGame.h"

namespace {

void ReplayHeadless(benchmark::State& state, const char* file) {
    namespace fs = std::filesystem;
    std::string error;
    auto script = devtools::Walkthrough::Load(std::string(KESTREL_BENCH_WALKTHROUGHS_DIR) + "/" + file, error);
    if (!script) {
        state.SkipWithError(error.c_str());
        return;
    }
    const fs::path data = fs::temp_directory_path() / "kestrel_walkthrough_bench";
    bench::UsePackedContent();
    using Clock = std::chrono::steady_clock;
    Clock::duration wall{};
    uint64_t frames = 0;
    std::error_code ec;
    for (auto _ : state) {
        bench::UseFreshDataFolder(data);
        const auto start = Clock::now();
        {
            engine::Player player(std::make_unique<engine::FixedStepClock>());
            app::Startup::Run();
            devtools::WalkthroughPlayer replay(*script, {});
            replay.Start();
            for (int i = 0; i < 400000 && !replay.finished(); ++i) {
                player.Frame();
                ++frames;
            }
            if (!replay.succeeded()) {
                state.SkipWithError(replay.finished() ? replay.error().c_str() : "the walkthrough never ended");
                return;
            }
            app::Startup::ResetForTests();
        }
        wall += Clock::now() - start;
    }
    fs::remove_all(data, ec);
    const double seconds = std::chrono::duration<double>(wall).count();
    state.counters["fps"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["sim_s_per_wall_s"] = seconds > 0 ? static_cast<double>(frames) / 60.0 / seconds : 0;
    state.counters["ratio"] = frames > 0 ? seconds / (static_cast<double>(frames) / 60.0) : 0;
}

void BM_ChapterOneWalkthroughHeadless(benchmark::State& state) { ReplayHeadless(state, "Mission1.walk"); }
void BM_WholeGameWalkthroughHeadless(benchmark::State& state) { ReplayHeadless(state, "Game.walk"); }

}  // namespace

BENCHMARK(BM_ChapterOneWalkthroughHeadless)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
// CPU time is the whole process's: the background writer's work counts too.
BENCHMARK(BM_WholeGameWalkthroughHeadless)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
