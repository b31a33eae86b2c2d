#pragma once

#include "engine/core/PerRun.h"
#include "services/sdk/PlatformEnum.h"

namespace K_SDK {

// The build's platform flags. This edition: Android, Google Play, optional services off.
class Platform {
public:
    static constexpr bool IsAndroid = true;
    static constexpr bool IsiOS = false;
    static constexpr bool IsWebGL = false;
    static constexpr bool IsJVTQuick = false;
    static constexpr bool IsDuvo = false;
    static constexpr bool IsBugly = false;
    static constexpr bool IsTalkingData = false;
    static constexpr bool IsUmeng = false;
    static constexpr bool IsBeacon = false;

    // Settable; nothing in the system sets them.
    static inline engine::PerRun<bool> IsDuvo_overseas{false};
    static inline engine::PerRun<bool> IsJvt{false};

    // The channel is Google Play.
    static bool IsGooglePlay();
    // The engine reports Android at run time.
    static bool IsRuntimeAndroid();
    // Developer build, computed once.
    static bool IsDebug();
    // The app runs in the editor (never reported by this build's own platforms).
    static bool IsEditor();

    static PlatformEnum GetPlatformEnum() { return *s_PlatformEnum; }
    // Logs "==设置PlatformEnum:" with the member name.
    static void SetPlatformEnum(PlatformEnum value);

    static void ResetForTests();

private:
    static inline engine::PerRun<PlatformEnum> s_PlatformEnum{PlatformEnum::JVT};
};

}  // namespace K_SDK
