// The game's start-up, from an empty world to the title screen open (headless, fixed step), against
// reading the five bundle files' bytes. The "ratio" counter is start-up time over raw-read time,
// measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/Player.h"
#include "engine/core/Resources.h"
#include "game/flow/GameManager.h"

namespace {

void BM_StartupToTitleVsRawRead(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(KESTREL_BENCH_STREAMING_DIR, ec)) files.push_back(item.path());
    if (files.empty()) {
        state.SkipWithError("no packed bundles; build the content first");
        return;
    }
    const fs::path data = fs::temp_directory_path() / "kestrel_startup_bench";
    engine::Resources::SetRoot(KESTREL_BENCH_RESOURCES_DIR);
    engine::Application::SetStreamingAssetsPath(fs::path(KESTREL_BENCH_STREAMING_DIR).parent_path().string());
    using Clock = std::chrono::steady_clock;
    Clock::duration startTime{}, rawTime{};
    uint64_t frames = 0;
    for (auto _ : state) {
        fs::remove_all(data, ec);
        fs::create_directories(data, ec);
        engine::Application::SetPersistentDataPath(data.string());
        auto start = Clock::now();
        {
            engine::Player player(std::make_unique<engine::FixedStepClock>());
            app::Startup::Run();
            for (int i = 0; i < 100000 && !(GameManager::Instance() && GameManager::Instance()->IsStarted()); ++i) {
                player.Frame();
                ++frames;
            }
            if (!GameManager::Instance() || !GameManager::Instance()->IsStarted()) {
                state.SkipWithError("the title screen never opened");
                return;
            }
            app::Startup::ResetForTests();
        }
        auto middle = Clock::now();
        for (const auto& file : files) benchmark::DoNotOptimize(engine::ReadFile(file));
        auto end = Clock::now();
        startTime += middle - start;
        rawTime += end - middle;
    }
    fs::remove_all(data, ec);
    state.counters["ratio"] = static_cast<double>(startTime.count()) / static_cast<double>(std::max<Clock::rep>(rawTime.count(), 1));
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_StartupToTitleVsRawRead)->Unit(benchmark::kMillisecond);
