// The game's start-up, from an empty world to the title screen open (headless, fixed step), against
// reading the five bundle files' bytes plus decoding the pictures the title shows (the sprites of
// the images active once the title is up), timed alternately in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <zip.h>

#include "app/Startup.h"
#include "engine/bundle/PngCodec.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "PackedGame.h"
#include "Reference.h"

namespace {

namespace fs = std::filesystem;

// Starts the game in a fresh data folder and runs frames until the title is up; `atTitle` sees the
// world then. False when the title never opened.
template <class F>
bool StartToTitle(const fs::path& data, F&& atTitle) {
    bench::UseFreshDataFolder(data);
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

// One file of a bundle's zip archive, read with libzip itself (not the engine's reader, so the
// reference stays a raw read whatever the engine does at load).
std::string ZipEntry(zip_t* archive, const std::string& name) {
    zip_stat_t st;
    zip_file_t* file = zip_stat(archive, name.c_str(), 0, &st) == 0 ? zip_fopen(archive, name.c_str(), 0) : nullptr;
    if (!file) return {};
    std::string bytes(static_cast<size_t>(st.size), '\0');
    const zip_int64_t got = zip_fread(file, bytes.data(), st.size);
    zip_fclose(file);
    return got == static_cast<zip_int64_t>(st.size) ? bytes : std::string();
}

// The PNG bytes of those sprites, from the bundles' archives as their manifests name them.
std::vector<std::string> PicturesOf(const std::vector<std::string>& files, const std::set<std::string>& sprites) {
    std::vector<std::string> pictures;
    for (const auto& path : files) {
        zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
        if (!archive) continue;
        const auto manifest = nlohmann::json::parse(ZipEntry(archive, "manifest.json"), nullptr, false);
        std::set<std::string> taken;
        if (manifest.is_object() && manifest.contains("assets") && manifest["assets"].is_array())
            for (const auto& entry : manifest["assets"]) {
                const std::string kind = entry.value("kind", ""), name = entry.value("name", ""), file = entry.value("file", "");
                if ((kind == "sprite" || kind == "texture") && sprites.count(name) && taken.insert(file).second)
                    if (std::string bytes = ZipEntry(archive, file); !bytes.empty()) pictures.push_back(std::move(bytes));
            }
        zip_close(archive);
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
    bench::UsePackedContent();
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
    std::string names;
    for (const auto& name : sprites) names += (names.empty() ? "" : ",") + name;
    state.SetLabel(names);
    state.counters["title_sprites"] = static_cast<double>(sprites.size());
    state.counters["title_pictures"] = static_cast<double>(pictures.size());
    ref.Report();
}

}  // namespace

BENCHMARK(BM_StartupToTitleVsRawRead)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);
