// The game's start-up, from an empty world to the title screen open (headless, fixed step), against
// reading the five bundle files' bytes plus decoding the pictures the title shows (the sprites of
// the images active once the title is up), timed alternately in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "engine/bundle/BundleReader.h"
#include "engine/bundle/PngCodec.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "Reference.h"

namespace {

namespace fs = std::filesystem;

// Starts the game in a fresh data folder and runs frames until the title is up; `atTitle` sees the
// world then. False when the title never opened.
template <class F>
bool StartToTitle(const fs::path& data, F&& atTitle) {
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    engine::Application::SetPersistentDataPath(data.string());
    engine::Player player(std::make_unique<engine::FixedStepClock>());
    app::Startup::Run();
    for (int i = 0; i < 100000 && !(GameManager::Instance() && GameManager::Instance()->IsStarted()); ++i) player.Frame();
    const bool up = GameManager::Instance() && GameManager::Instance()->IsStarted();
    if (up) atTitle(player);
    app::Startup::ResetForTests();
    return up;
}

// The names of the sprites drawn by the images active at the title.
std::set<std::string> TitleSprites(engine::Player& player) {
    std::set<std::string> names;
    for (engine::GameObject* root : player.AllRoots())
        for (engine::Image* image : root->GetComponentsInChildren<engine::Image>())
            if (image->isActiveAndEnabled() && image->sprite) names.insert(image->sprite->name);
    return names;
}

// The PNG bytes of those sprites, from the bundles' own archives.
std::vector<std::string> PicturesOf(const std::vector<std::string>& files, const std::set<std::string>& sprites) {
    std::vector<std::string> pictures;
    for (const auto& file : files) {
        engine::BundleContents contents;
        std::string error;
        if (!engine::BundleReader::Read(engine::ReadFile(file).value_or(""), contents, error)) continue;
        std::set<std::string> taken;
        for (const auto& entry : contents.manifest.assets)
            if ((entry.kind == "sprite" || entry.kind == "texture") && sprites.count(entry.name) && taken.insert(entry.file).second)
                pictures.push_back(contents.files[entry.file]);
    }
    return pictures;
}

void BM_StartupToTitleVsRawRead(benchmark::State& state) {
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
    std::set<std::string> sprites;
    if (!StartToTitle(data, [&](engine::Player& player) { sprites = TitleSprites(player); })) {
        state.SkipWithError("the title screen never opened");
        return;
    }
    const std::vector<std::string> pictures = PicturesOf(files, sprites);
    bench::Reference ref(state);
    for (auto _ : state) {
        bool up = false;
        ref.Measure([&] { up = StartToTitle(data, [](engine::Player&) {}); });
        if (!up) {
            state.SkipWithError("the title screen never opened");
            return;
        }
        ref.Baseline([&] {
            for (const auto& file : files) benchmark::DoNotOptimize(engine::ReadFile(file));
            for (const auto& bytes : pictures) {
                engine::PngImage image;
                std::string error;
                benchmark::DoNotOptimize(engine::DecodePng(bytes, image, error));
                benchmark::DoNotOptimize(image.rgba.data());
            }
        });
    }
    fs::remove_all(data, ec);
    state.counters["title_sprites"] = static_cast<double>(sprites.size());
    state.counters["title_pictures"] = static_cast<double>(pictures.size());
    ref.Report();
}

}  // namespace

BENCHMARK(BM_StartupToTitleVsRawRead)->UseManualTime()->Unit(benchmark::kMillisecond);
