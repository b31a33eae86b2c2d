// One frame of a large chapter (300 operations, 30 pop-ups): reopening it, idle, and with a pop-up
// open whose images are fading. Headless, fixed step, on the packed bundles with a generated chapter
// in the place of chapter 1's template. The reference is a frame of the same player while it is
// still empty, timed before the game starts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Startup.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/Player.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "foundation/assets/Asset.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/missions/MissionBase.h"
#include "game/missions/MissionManager.h"
#include "game/puzzles/PopBase.h"
#include "game/ui/Extension.h"
#include "tests/support/BundleFixtures.h"
#include "tests/support/TestWorld.h"
#include "PackedGame.h"
#include "Reference.h"

namespace {

constexpr int kOperations = 300;
constexpr int kPops = 30;
// Parts come on top of each pop-up's own Image, so 30 pop-ups bring 180 images beside the 300 of
// the operations.
constexpr int kPopImages = 5;

// Builds the chapter as JSON text: one child object for each operation and pop-up, and a root
// whose MissionBase fields point at them. The links go by name, so the "ref" in a list and the
// "name" of its child must stay equal.
std::string ChapterTemplate() {
    using nlohmann::json;
    // Explicit arrays, since a default json value is null and would be written as null if a count
    // were set to zero.
    json pops = json::array(), operations = json::array(), children = json::array();
    for (int i = 0; i < kOperations; ++i) {
        std::string name = "Op" + std::to_string(i);
        operations.push_back({{"ref", name}, {"comp", "GetOrSetItem"}});
        // The operations fill a grid of 20 columns and 15 rows. Number 299 is in column 19 and row
        // 14, at x 19 * 50 - 500 = 450 and y 14 * 40 - 300 = 260. Steps of 50 and 40 keep the
        // 40x30 rectangles from overlapping.
        children.push_back({{"name", name},
                            {"rect", {{"pos", {(i % 20) * 50 - 500, (i / 20) * 40 - 300}}, {"size", {40, 30}}}},
                            {"components",
                             {{{"type", "Image"}},
                              {{"type", "GetOrSetItem"},
                               {"fields", {{"m_OperationName", name}, {"m_HideImages", {{{"ref", name}}}}}}}}}});
    }
    for (int i = 0; i < kPops; ++i) {
        std::string name = "BenchPop" + std::to_string(i);
        pops.push_back({{"ref", name}, {"comp", "PopBase"}});
        json images = json::array();
        for (int k = 0; k < kPopImages; ++k)
            images.push_back({{"name", "Part" + std::to_string(k)}, {"components", {{{"type", "Image"}}}}});
        children.push_back({{"name", name},
                            {"active", false},
                            {"rect", {{"size", {500, 400}}}},
                            {"components", {{{"type", "PopBase"}}, {{"type", "Image"}}}},
                            {"children", images}});
    }
    // The depth of the braces decides the JSON: a list of pairs that begin with a string becomes
    // an object, and one more pair of braces around it makes an array holding that object.
    // Dropping a level changes the shape without a compile error.
    json root = {{"name", "Mission1"},
                 {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
                 {"components",
                  {{{"type", "MissionBase"},
                    {"fields",
                     {{"m_Pops", pops},
                      {"m_OperationDatas", {{{"m_ChapterOperationDatas", operations}}}},
                      {"m_ChapterLocks", {{{"m_Locks", json::array()}}}}}}}}},
                 {"children", children}};
    return json{{"format", 1}, {"root", root}}.dump();
}

// Mode 0: reopen the kept chapter and run a frame; 1: an idle frame; 2: a frame with fades running.
void BM_ChapterFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / "kestrel_chapter_bench";
    bench::UseFreshDataFolder(data);
    bench::UsePackedContent();
    {
        // The player lives in this inner block so that it is gone before the data folder is
        // removed below.
        engine::Player player(std::make_unique<engine::FixedStepClock>());
        bench::Reference ref(state);
        // One untimed frame keeps first-frame costs out of the baseline. The baseline has to come
        // before Startup::Run, which fills the player with the game's objects.
        player.Frame();
        ref.BaselineBlock(2000, [&] { player.Frame(); });
        app::Startup::Run();
        // The pause gives background work real time to finish between frames. The bound turns a
        // start that never completes into a reported error instead of an endless loop.
        for (int i = 0; i < 100000 && !(GameManager::Instance() && GameManager::Instance()->IsStarted()); ++i) {
            player.Frame();
            testing_support::PauseBriefly();
        }
        if (!GameManager::Instance() || !GameManager::Instance()->IsStarted()) {
            state.SkipWithError("the title screen never opened");
            return;
        }
        // The whole prefabs folder is read, keyed by path relative to it with forward slashes, so
        // the repacked bundle keeps the other prefabs and differs in chapter 1 only.
        std::map<std::string, std::string> files;
        const fs::path prefabs = fs::path(testing_support::SourceDir()) / "content/bundles/prefabs";
        for (const auto& entry : fs::recursive_directory_iterator(prefabs))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), prefabs).generic_string()] = engine::ReadFile(entry.path()).value_or("");
        // Chapter 1's own template and its part files give way to the generated chapter.
        std::erase_if(files, [](const auto& file) {
            // The slash at the end of the prefix matters: "missions/Mission1/a" goes, while a path
            // under "missions/Mission10/" stays.
            return file.first == "missions/Mission1.tmpl.json" || file.first.rfind("missions/Mission1/", 0) == 0;
        });
        files["missions/Mission1.tmpl.json"] = ChapterTemplate();
        testing_support::TempDir dir;
        std::string file = testing_support::PackBundle(dir.path() + "/content", dir.path(), "prefabs", files);
        // Has to happen before OpenMission below, so that the chapter opens from the generated
        // template.
        Kestrel::Asset::Asset::RegisterAB("prefabs", engine::AssetBundle::LoadFromFile(dir.path() + "/" + file));

        MissionManager* missions = MissionManager::Instance();
        GameDataManager::GetMissionDatas(0);
        missions->OpenMission(MissionName::Mission1);
        MissionBase* chapter = missions->m_MissionNow.get();
        // The pop-up count shows that the generated chapter was opened and not some other one; it
        // also makes m_Pops[0] below a valid index.
        if (!chapter || chapter->m_Pops.size() != kPops) {
            state.SkipWithError("the generated chapter did not open");
            return;
        }
        // These frames run untimed, so work left over from opening the chapter can settle before
        // the measurement.
        for (int i = 0; i < 200; ++i) player.Frame();
        const int mode = static_cast<int>(state.range(0));
        PopBase* pop = chapter->m_Pops[0].get();
        // Opened once, outside the timing; mode 2 measures the fades and not the opening.
        if (mode == 2) missions->OpenPop(pop);
        int frame = 0;
        for (auto _ : state) {
            ref.Measure([&] {
                if (mode == 0) missions->OpenMission(MissionName::Mission1);
                // A new fade starts on every 60th call, and its start is part of the measured
                // time. The counter is 1 after the first call, so the images hide; at 61 they
                // show, and at 121 they hide again, as 121 % 120 is 1. In the other modes the
                // counter stays at 0.
                if (mode == 2 && frame++ % 60 == 0)
                    for (engine::Image* image : pop->gameObject()->GetComponentsInChildren<engine::Image>())
                        frame % 120 == 1 ? Extension::Hide(image) : Extension::Show(image);
                player.Frame();
            });
        }
        ref.Report();
        state.counters["operations"] = kOperations;
        state.counters["pops"] = kPops;
        // Startup keeps its steps in globals that outlive the player, so without this the next
        // mode's run would add to them.
        app::Startup::ResetForTests();
    }
    std::error_code ec;
    // The error code overload does not throw, so a folder that cannot be removed does not stop the
    // remaining benchmarks.
    fs::remove_all(data, ec);
}

}  // namespace

// Each mode calls the function anew, with its own player, game start and repacked bundle.
BENCHMARK(BM_ChapterFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("mode")->UseManualTime()->Unit(benchmark::kMicrosecond);
