// Loading the five packed bundles, alone and with every asset read, against reading the same files'
// bytes, timed alternately in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/FileIO.h"
#include "Reference.h"

namespace {

// With the error code passed in, a folder that cannot be opened gives an empty list instead of an
// exception, and LoadBundles turns that into a skipped benchmark.
std::vector<std::string> BundleFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(KESTREL_BENCH_STREAMING_DIR, ec)) files.push_back(item.path());
    return files;
}

void LoadBundles(benchmark::State& state, bool allAssets) {
    auto files = BundleFiles();
    if (files.empty()) {
        state.SkipWithError("no packed bundles; build the content first");
        return;
    }
    bench::Reference ref(state);
    for (auto _ : state) {
        bool failed = false;
        // The return inside this lambda ends only the measured call, not the benchmark, so a
        // failed load is carried out through the flag and handled after the timing.
        ref.Measure([&] {
            for (const auto& file : files) {
                auto bundle = engine::AssetBundle::LoadFromFile(file);
                if (!bundle) {
                    failed = true;
                    return;
                }
                if (allAssets) benchmark::DoNotOptimize(bundle->LoadAllAssets<engine::Asset>());
                benchmark::DoNotOptimize(bundle);
            }
        });
        if (failed) {
            state.SkipWithError("a bundle did not load");
            return;
        }
        // The raw reads cover the same file list in every pass; DoNotOptimize keeps the compiler
        // from dropping reads whose bytes nobody uses.
        ref.Baseline([&] {
            for (const auto& file : files) benchmark::DoNotOptimize(engine::ReadFile(file));
        });
    }
    state.counters["bundles"] = static_cast<double>(files.size());
    ref.Report();
}

void BM_BundleLoadVsRawRead(benchmark::State& state) { LoadBundles(state, false); }
void BM_BundleLoadAllAssetsVsRawRead(benchmark::State& state) { LoadBundles(state, true); }

}  // namespace

// With manual time the library counts the seconds handed to it, not the whole loop pass, which
// also contains the raw reads.
BENCHMARK(BM_BundleLoadVsRawRead)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BundleLoadAllAssetsVsRawRead)->UseManualTime()->Unit(benchmark::kMicrosecond);
