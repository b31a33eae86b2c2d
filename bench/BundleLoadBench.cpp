// Loading the five packed bundles, alone and with every asset read, against read(2) of the same
// files' bytes into a buffer allocated beforehand, timed alternately in the same run. The floor a
// load stands on is timed the same way: each file read into a new buffer and opened by libzip.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Application.h"
#include "Reference.h"

namespace {

// As the app does first thing in main, before any thread starts.
const bool kZonePinned = (engine::Application::PinLocalTimeZone(), true);

// With the error code passed in, a folder that cannot be opened gives an empty list instead of an
// exception, and LoadBundles turns that into a skipped benchmark.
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

// Times `work` over every bundle file against the reference, alternately; `work` answers whether
// the file was taken.
template <class Work>
void AgainstRawRead(benchmark::State& state, Work work) {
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
            for (const auto& file : files) failed = !work(file) || failed;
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

void LoadBundles(benchmark::State& state, bool allAssets) {
    AgainstRawRead(state, [allAssets](const std::string& file) {
        auto bundle = engine::AssetBundle::LoadFromFile(file);
        if (bundle && allAssets) benchmark::DoNotOptimize(bundle->LoadAllAssets<engine::Asset>());
        benchmark::DoNotOptimize(bundle);
        return bundle != nullptr;
    });
}

// What a load does before any work of its own: the file read whole into a buffer of its size,
// libzip's open of the archive over it (its directory read), then both let go.
bool ReadAndOpenArchive(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && st.st_size > 0;
    const size_t size = ok ? static_cast<size_t>(st.st_size) : 0;
    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    size_t done = 0;
    for (ssize_t n; ok && done < size && (n = ::read(fd, bytes.get() + done, size - done)) > 0;) done += static_cast<size_t>(n);
    ::close(fd);
    if (!ok || done != size) return false;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.get(), size, 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive && source) zip_source_free(source);
    zip_error_fini(&error);
    benchmark::DoNotOptimize(archive);
    if (archive) zip_discard(archive);
    return archive != nullptr;
}

void BM_BundleReadAndArchiveOpenVsRawRead(benchmark::State& state) { AgainstRawRead(state, ReadAndOpenArchive); }
void BM_BundleLoadVsRawRead(benchmark::State& state) { LoadBundles(state, false); }
void BM_BundleLoadAllAssetsVsRawRead(benchmark::State& state) { LoadBundles(state, true); }

}  // namespace

BENCHMARK(BM_BundleLoadVsRawRead)->UseManualTime()->MinTime(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BundleReadAndArchiveOpenVsRawRead)->UseManualTime()->MinTime(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BundleLoadAllAssetsVsRawRead)->UseManualTime()->MinTime(3)->Unit(benchmark::kMicrosecond);
