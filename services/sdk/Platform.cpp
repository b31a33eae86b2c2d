/*
 * Answers questions about the build and the device from the channel, the engine and the developer
 * setting, and holds the settable platform kind. Of the answers, only the debug one is cached
 * here.
 */
#include "services/sdk/Platform.h"

#include <atomic>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "services/sdk/ChannelID.h"
#include "services/sdk/Tools.h"

namespace K_SDK {

namespace {
// -1 means not asked yet; 0 and 1 are the cached answer. An atomic can be neither copied nor
// moved, so the second function resets it by storing -1 in place.
engine::PerRun<std::atomic<int>> g_isDebug{[] { return std::atomic<int>(-1); }, [](std::atomic<int>& v) { v = -1; }};
}

bool Platform::IsGooglePlay() { return Tools::GetChannelID() == ChannelID::C_GooglePlay; }

bool Platform::IsRuntimeAndroid() { return engine::Application::platform() == engine::RuntimePlatform::Android; }

bool Platform::IsDebug() {
    int cached = g_isDebug->load();
    if (cached < 0) {
        cached = Tools::IsDev() ? 1 : 0;
        *g_isDebug = cached;
    }
    return cached == 1;
}

bool Platform::IsEditor() { return engine::Application::isEditor(); }

void Platform::SetPlatformEnum(PlatformEnum value) {
    *s_PlatformEnum = value;
    engine::Debug::Log("==设置PlatformEnum:" + std::string(ToString(value)));
}

void Platform::ResetForTests() {
    *g_isDebug = -1;
    *s_PlatformEnum = PlatformEnum::JVT;
    *IsDuvo_overseas = false;
    *IsJvt = false;
}

}  // namespace K_SDK
