/*
 * Runs the app's start-up inside a test world. SetUp points the streaming assets at the packed
 * build and clears start-up state, StartGame runs start-up and steps frames until the game manager
 * reports that it has started, and the file helpers work under the world's data directory.
 */
#include "tests/game/GameWorld.h"

#include <filesystem>

#include "app/Startup.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "game/flow/GameManager.h"
#include "tests/support/BundleFixtures.h"

namespace testing_support {

void GameWorld::SetUp() {
    KestrelWorld::SetUp();
    engine::Application::SetStreamingAssetsPath(BuildDir() + "/app/StreamingAssets");
    app::Startup::ResetForTests();
}

void GameWorld::TearDown() {
    // Start-up state goes first, while the base world is still up, in the reverse order of SetUp.
    app::Startup::ResetForTests();
    KestrelWorld::TearDown();
}

bool GameWorld::WaitFor(const std::function<bool()>& cond, uint64_t maxFrames) {
    return StepUntil(
        [&] {
            if (cond()) return true;
            // Gives background loads some real time between frames; a condition that already holds
            // returns before any pause.
            PauseBriefly();
            return false;
        },
        maxFrames);
}

bool GameWorld::StartGame(uint64_t maxFrames) {
    app::Startup::Run();
    return WaitFor([] { return GameManager::Instance() && GameManager::Instance()->IsStarted(); }, maxFrames);
}

bool GameWorld::IsOpen(WindowName name) {
    WindowManager* windows = WindowManager::Instance();
    if (!windows || !windows->HasWindow(name)) return false;
    return windows->GetWindow(name)->gameObject()->activeInHierarchy();
}

std::string GameWorld::DataFile(const std::string& name) const {
    // A missing file and an empty one both give ""; DataFileExists tells them apart.
    return engine::ReadFile(dataDir() + "/" + name).value_or("");
}

std::string GameWorld::SettingFile() const { return DataFile("Setting"); }

bool GameWorld::DataFileExists(const std::string& name) const {
    return engine::FileExists(dataDir() + "/" + name);
}

void GameWorld::WriteDataFile(const std::string& name, const std::string& text) const {
    ASSERT_TRUE(engine::WriteFileNow(dataDir() + "/" + name, text));
}

std::string GameWorld::SettingText(const std::string& keysAndValuesJson) { return "\xEF\xBB\xBF" + keysAndValuesJson; }

}  // namespace testing_support
