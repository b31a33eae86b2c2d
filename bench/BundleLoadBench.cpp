// Loading the five packed bundles, alone and with every asset read, against read(2) of the same
// files' bytes into a buffer allocated beforehand, timed alternately in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Application.h"
#include "Reference.h"

namespace {

// As the app does first thing in main, before any thread starts.
const bool kZonePinned = (engine::Application::PinLocalTimeZone(), true);

std::vector<std::string> BundleFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(KESTREL_BENCH_STREAMING_DIR, ec)) files.push_back(item.path());
    return files;
}

// The floor a load is held to: open, read(2) into memory that is already there, close.
bool ReadInto(const std::string& file, std::vector<char>& buffer) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    size_t done = 0;
    for (ssize_t n; done < buffer.size() && (n = ::read(fd, buffer.data() + done, buffer.size() - done)) > 0;)
        done += static_cast<size_t>(n);
    ::close(fd);
    benchmark::DoNotOptimize(buffer.data());
    return done > 0;
}

void LoadBundles(benchmark::State& state, bool allAssets) {
    auto files = BundleFiles();
    if (files.empty()) {
        state.SkipWithError("no packed bundles; build the content first");
        return;
    }
    uintmax_t largest = 0;
    for (const auto& file : files) largest = std::max(largest, std::filesystem::file_size(file));
    std::vector<char> buffer(static_cast<size_t>(largest));
    bench::Reference ref(state);
    for (auto _ : state) {
        bool failed = false;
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
        ref.Baseline([&] {
            for (const auto& file : files) benchmark::DoNotOptimize(ReadInto(file, buffer));
        });
    }
    state.counters["bundles"] = static_cast<double>(files.size());
    ref.Report();
}

void BM_BundleLoadVsRawRead(benchmark::State& state) { LoadBundles(state, false); }
void BM_BundleLoadAllAssetsVsRawRead(benchmark::State& state) { LoadBundles(state, true); }

}  // namespace

BENCHMARK(BM_BundleLoadVsRawRead)->UseManualTime()->MinTime(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BundleLoadAllAssetsVsRawRead)->UseManualTime()->MinTime(3)->Unit(benchmark::kMicrosecond);
