// Loading the five packed bundles and reading every asset, against reading the same files' bytes.
// The "ratio" counter is bundle time over raw-read time, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/FileIO.h"

namespace {

std::vector<std::string> BundleFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(KESTREL_BENCH_STREAMING_DIR, ec)) files.push_back(item.path());
    return files;
}

void BM_BundleLoadVsRawRead(benchmark::State& state) {
    auto files = BundleFiles();
    if (files.empty()) {
        state.SkipWithError("no packed bundles; build the content first");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration bundleTime{}, rawTime{};
    for (auto _ : state) {
        auto start = Clock::now();
        for (const auto& file : files) {
            auto bundle = engine::AssetBundle::LoadFromFile(file);
            if (!bundle) {
                state.SkipWithError(("cannot load " + file).c_str());
                return;
            }
            benchmark::DoNotOptimize(bundle->LoadAllAssets<engine::Asset>());
        }
        auto middle = Clock::now();
        for (const auto& file : files) benchmark::DoNotOptimize(engine::ReadFile(file));
        auto end = Clock::now();
        bundleTime += middle - start;
        rawTime += end - middle;
    }
    state.counters["ratio"] = static_cast<double>(bundleTime.count()) / static_cast<double>(std::max<Clock::rep>(rawTime.count(), 1));
    state.counters["bundles"] = static_cast<double>(files.size());
}

}  // namespace

BENCHMARK(BM_BundleLoadVsRawRead)->Unit(benchmark::kMicrosecond);
