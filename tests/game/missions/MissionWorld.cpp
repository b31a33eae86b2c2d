/*
 * Builds the world that the mission tests run in: a started game whose prefabs and pictures come
 * from asset bundles packed on the spot. SetUp registers these bundles before a test can open a
 * chapter, then swaps the start window for the bag and common windows. The other helpers act on
 * the game's single instances, so they need SetUp to have finished.
 */
#include "tests/game/missions/MissionWorld.h"

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/FileIO.h"
#include "foundation/assets/Asset.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SkipManager.h"
#include "game/missions/MissionBase.h"
#include "game/windows/Window_Bag.h"
#include "tests/game/TestItems.h"
#include "tests/support/BundleFixtures.h"

namespace testing_support {

namespace {
// Keys are paths relative to root with forward slashes on every platform. A file that cannot be
// read is added with empty content, and a key already in the map is overwritten.
void AddFolder(const std::filesystem::path& root, std::map<std::string, std::string>& files) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        files[std::filesystem::relative(entry.path(), root).generic_string()] =
            engine::ReadFile(entry.path().string()).value_or("");
    }
}

// Goes through a real packed file, so the tests use the same loading code as the game. A failed
// ASSERT leaves only this function; the caller carries on.
void Register(const std::string& name, const std::map<std::string, std::string>& files) {
    TempDir dir;
    std::string file = PackBundle(dir.path() + "/content", dir.path(), name, files);
    std::string error;
    auto bundle = engine::AssetBundle::LoadFromFile(dir.path() + "/" + file, &error);
    ASSERT_TRUE(bundle) << error;
    Kestrel::Asset::Asset::RegisterAB(name, bundle);
}
}  // namespace

void AddTestPrefabs(const std::map<std::string, std::string>& extra,
                    const std::map<std::string, std::map<std::string, std::string>>& bundles) {
    std::map<std::string, std::string> files;
    AddFolder(SourceDir() + "/content/bundles/prefabs", files);
    std::map<std::string, std::string> tests;
    AddFolder(SourceDir() + "/tests/game/missions/content", tests);
    // Entries given by the caller come last, so they win over a test file with the same path.
    for (auto& [path, bytes] : extra) tests[path] = bytes;
    // A test template replaces the game's template of the same name.
    for (const auto& [path, bytes] : tests) {
        // Only the file name is compared and the folder is ignored, so a test "Mission5.tmpl.json"
        // removes the game's one wherever it lies. Without this, two templates would share one
        // name.
        const std::string name = std::filesystem::path(path).filename().string();
        std::erase_if(files, [&](const auto& f) { return std::filesystem::path(f.first).filename() == name; });
    }
    for (auto& [path, bytes] : tests) files["tests/" + path] = bytes;
    Register("prefabs", files);
    // The painting operation of the second test chapter needs a standalone readable picture; the
    // scene effects of the test close-ups take frames and materials.
    Register("testpics", {{"Fog.png", SolidPng(24, 20, {0.5f, 0.5f, 0.5f, 1})},
                          {"FrameA.png", SolidPng(8, 8, {1, 0, 0, 1})},
                          {"FrameB.png", SolidPng(8, 8, {0, 1, 0, 1})},
                          {"FrameC.png", SolidPng(8, 8, {0, 0, 1, 1})},
                          {"Haze.mat.json", R"({"shader": "UI/Distortion"})"},
                          {"Sparks.mat.json", R"({"shader": "UI/ParticleClip"})"}});
    for (auto& [name, content] : bundles) Register(name, content);
}

int OpenMissionIndex() {
    MissionBase* now = MissionManager::Instance()->m_MissionNow.get();
    return now ? static_cast<int>(now->m_MissionName) : -1;
}

// The order matters: the game must be running before the mission manager and the windows are used,
// and the bag must be open before GiveItem.
void MissionWorld::SetUp() {
    GameWorld::SetUp();
    ASSERT_TRUE(StartGame());
    AddTestPrefabs();
    missions = MissionManager::Instance();
    SetSkipPrices({{"BoxSkip", 5}, {"ShelfSkip", 5}});
    WindowManager::Instance()->CloseWindow(WindowName::Window_Start);
    WindowManager::Instance()->OpenWindow(WindowName::Window_Bag);
    WindowManager::Instance()->OpenWindow(WindowName::Window_Common);
}

// The data of chapter 0 is loaded before the opening, which restores the chapter from it. The
// result is null if the opened chapter is not a TestMission.
TestMission* MissionWorld::OpenTestMission() {
    GameDataManager::GetMissionDatas(0);
    missions->OpenMission(MissionName::Mission1);
    return dynamic_cast<TestMission*>(missions->m_MissionNow.get());
}

// Each price fills both gold columns, so a test gets the same cost whichever one is read.
void MissionWorld::SetSkipPrices(const std::map<std::string, int>& prices) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& [id, price] : prices) rows.push_back({{"ID", id}, {"UseGold", price}, {"UseGold_Free", price}, {"Des", ""}});
    SkipManager::Get()->ReadTable(nlohmann::json{{"skipConfig", rows}}.dump());
}

Window_Bag* MissionWorld::Bag() { return WindowManager::Instance()->GetWindow<Window_Bag>(WindowName::Window_Bag); }

// The text is registered before the item enters the bag, so its name can be looked up. Pass select
// when the next press is meant to use the item.
void MissionWorld::GiveItem(const std::string& name, bool select) {
    auto info = std::make_shared<ItemInfo>();
    info->m_ItemName = name;
    AddItemTexts({name});
    BagItem* item = Bag()->GetItem(info, false, true);
    if (select) Bag()->SelectItem(item);
}

}  // namespace testing_support
