#include "app/Startup.h"

#include "foundation/core/BuildSetting.h"
#include "foundation/core/Log.h"
#include "foundation/time/GetServerTime.h"
#include "services/sdk/Tools.h"

namespace app {

namespace {
std::vector<std::string> g_steps;
}

void Startup::BeforeSceneLoad() {
    Log::BeforeSceneLoad();
    g_steps.push_back(std::string("log switch read: ForceOpenLog ") + (Log::ForceOpenLog() ? "on" : "off"));
    g_steps.push_back(std::string("build: ") + (K_SDK::Tools::IsDev() ? "developer" : "release"));
}

void Startup::BuildFirstScene() { g_steps.push_back("first scene loaded"); }

void Startup::AfterSceneLoad() {
    K_SDK::GetServerTime::DataStandardTime();
    g_steps.push_back("start hooks run");
}

void Startup::Run() {
    BeforeSceneLoad();
    BuildFirstScene();
    AfterSceneLoad();
}

const std::vector<std::string>& Startup::Steps() { return g_steps; }

void Startup::ResetForTests() { g_steps.clear(); }

}  // namespace app
