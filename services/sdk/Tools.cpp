#include "services/sdk/Tools.h"

#include <atomic>

#include "foundation/core/BuildSetting.h"

namespace K_SDK {

namespace {
std::atomic<int> g_isDev{-1};
}

bool Tools::IsDev() {
    int cached = g_isDev.load();
    if (cached < 0) {
        cached = Kestrel::Core::BuildSetting::IsDB() ? 1 : 0;
        g_isDev = cached;
    }
    return cached == 1;
}

void Tools::ResetForTests() { g_isDev = -1; }

}  // namespace K_SDK
