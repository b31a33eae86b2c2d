/*
 * Builds the path of a bundle under the streaming assets for the running platform, and adds a
 * millisecond clock and a file name check. GetAbPath takes its folder from GetPlatformName and its
 * file name from the bundle's AssetConfig entry. The helpers keep no state of their own.
 */
#include "foundation/assets/AssetUtility.h"

#include <chrono>
#include <cmath>

#include "engine/core/Application.h"
#include "foundation/assets/AssetConfig.h"

namespace Kestrel::Asset {

std::string AssetUtility::GetPlatformName() {
    using engine::RuntimePlatform;
    switch (engine::Application::platform()) {
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "iOS";
        case RuntimePlatform::OSXPlayer: return "OSX";
        case RuntimePlatform::WindowsPlayer: return "Windows";
        case RuntimePlatform::WebGLPlayer: return "WebGL";
        case RuntimePlatform::LinuxPlayer:
        case RuntimePlatform::LinuxEditor: return "Linux";
        default: return "";
    }
}

std::string AssetUtility::GetAbPath(const std::string& fileName) {
    std::string folder = engine::Application::streamingAssetsPath() + "/" + GetPlatformName();
    if (fileName.empty()) return folder;
    // The path ends in the configured RealName, not in the name passed in.
    return folder + "/" + AssetConfig::GetAbConfig(fileName).RealName;
}

double AssetUtility::NowTime() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // Rounded to a whole number, so 1.6 ms becomes 2.
    return std::round(std::chrono::duration<double, std::milli>(now).count());
}

bool AssetUtility::IsPlainFileName(const std::string& fileName) {
    if (fileName.empty()) return false;
    // Dots and separators fail the test, so "../a" is refused.
    for (char c : fileName)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace Kestrel::Asset
