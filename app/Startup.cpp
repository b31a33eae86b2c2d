#include "app/Startup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "foundation/core/BuildSetting.h"
#include "foundation/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/ui/WindowManager.h"
#include "services/sdk/Tools.h"

namespace app {

namespace {
std::vector<std::string> g_steps;
std::vector<std::string> g_report;
}  // namespace

void Startup::BeforeSceneLoad() {
    Log::BeforeSceneLoad();
    g_steps.push_back(std::string("log switch read: ForceOpenLog ") + (Log::ForceOpenLog() ? "on" : "off"));
    g_steps.push_back(std::string("build: ") + (K_SDK::Tools::IsDev() ? "developer" : "release"));
}

// The one scene: the game manager, whose first frame starts the game, and the UI event system.
void Startup::BuildFirstScene() {
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    g_steps.push_back("first scene loaded");
}

void Startup::AfterSceneLoad() { g_steps.push_back("start hooks run"); }

void Startup::Run() {
    BeforeSceneLoad();
    BuildFirstScene();
    AfterSceneLoad();
}

const std::vector<std::string>& Startup::Steps() {
    g_report = g_steps;
    GameManager* game = GameManager::Instance();
    if (game && game->IsStarted()) g_report.push_back("game started");
    if (WindowManager* windows = game ? WindowManager::Instance() : nullptr)
        for (const auto& name : windows->OpenedWindows()) g_report.push_back("window opened: " + name);
    return g_report;
}

void Startup::ResetForTests() {
    g_steps.clear();
    g_report.clear();
}

}  // namespace app
