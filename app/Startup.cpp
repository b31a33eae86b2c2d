#include "app/Startup.h"

#include <chrono>

#include "devtools/panel/DevLogViewer.h"
#include "devtools/panel/DevelopeManager.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/EventSystem.h"
#include "foundation/assets/ABMgr.h"
#include "foundation/core/BuildSetting.h"
#include "foundation/core/Log.h"
#include "foundation/time/GetServerTime.h"
#include "game/flow/GameManager.h"
#include "game/ui/WindowManager.h"
#include "services/auth/AuthenticationAsset.h"
#include "services/cloud/CosRestoreJournal.h"
#include "services/sdk/MaxAdSDKRegister.h"
#include "services/sdk/Tools.h"

namespace app {

namespace {
std::vector<std::string> g_steps;
std::vector<std::string> g_report;

// A fixed-step run has no frame time in which background loads could finish: while bundles load,
// its frame waits until the running loads have finished (woken by the last of them, bounded, so a
// load that never ends cannot hold the run), as a device's frames would take that time.
constexpr std::chrono::milliseconds kLoadWaitBound{100};

void WaitForLoadsInFixedStep() {
    engine::Player* player = engine::Player::Current();
    if (!player || !dynamic_cast<engine::FixedStepClock*>(&player->clock())) return;
    if (ABMgr::IsAnyLoading()) engine::AssetBundleCreateRequest::WaitForRunningLoads(kLoadWaitBound);
}
}  // namespace

void Startup::BeforeSceneLoad() {
    Kestrel::Develope::DevLogViewer::Attach();
    Log::BeforeSceneLoad();
    // Before anything reads a save: a cloud restore cut short is undone.
    CosRestoreJournal::RollBackUnfinished();
    g_steps.push_back(std::string("log switch read: ForceOpenLog ") + (Log::ForceOpenLog() ? "on" : "off"));
    g_steps.push_back(std::string("build: ") + (K_SDK::Tools::IsDev() ? "developer" : "release"));
}

// The one scene: the game manager, whose first frame starts the game, and the UI event system.
void Startup::BuildFirstScene() {
    if (engine::Player* player = engine::Player::Current())
        player->AddHook(engine::FramePhase::Input, engine::hook_order::kWaitForLoads, &WaitForLoadsInFixedStep);
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    g_steps.push_back("first scene loaded");
}

void Startup::AfterSceneLoad() {
    K_SDK::GetServerTime::DataStandardTime();
    MaxAdSDKRegister::OnBeforeSceneLoadRuntimeMethod();
    Kestrel::Develope::DevelopeManager::InitAuto();
    Kestrel::Authentication::AuthenticationAsset::OnAfterSceneLoadRuntimeMethod();
    g_steps.push_back("start hooks run");
}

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
