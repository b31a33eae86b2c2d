#include "services/sdk/Platform.h"

#include <atomic>

#include "engine/core/Application.h"
#include "services/sdk/Tools.h"

namespace K_SDK {

namespace {
std::atomic<int> g_isDebug{-1};
}

bool Platform::IsDebug() {
    int cached = g_isDebug.load();
    if (cached < 0) {
        cached = Tools::IsDev() ? 1 : 0;
        g_isDebug = cached;
    }
    return cached == 1;
}

bool Platform::IsEditor() { return engine::Application::isEditor(); }

void Platform::ResetForTests() { g_isDebug = -1; }

}  // namespace K_SDK
