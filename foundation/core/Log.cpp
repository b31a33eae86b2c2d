/*
 * Filters log text before handing it to the engine's log. Info and i write only in dev mode or
 * when forced, while w and e write unconditionally and report sends an error only in platform
 * debug mode.
 */
#include "foundation/core/Log.h"

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "services/sdk/Platform.h"
#include "services/sdk/Tools.h"

std::string Log::Tagged(std::string_view tag, std::string_view message) {
    std::string out = "==[";
    out += tag;
    out += "]==:  ";
    out += message;
    return out;
}

void Log::Info(std::string_view message, bool isForce) {
    if (K_SDK::Tools::IsDev() || isForce || *_ForceOpenLog) engine::Debug::Log(message);
}

void Log::i(std::string_view tag, std::string_view message) {
    if (K_SDK::Tools::IsDev() || *_ForceOpenLog) engine::Debug::Log(Tagged(tag, message));
}

void Log::w(std::string_view message) { engine::Debug::LogWarning(message); }
void Log::w(std::string_view tag, std::string_view message) { engine::Debug::LogWarning(Tagged(tag, message)); }
void Log::e(std::string_view message) { engine::Debug::LogError(message); }
void Log::e(std::string_view tag, std::string_view message) { engine::Debug::LogError(Tagged(tag, message)); }

void Log::report(std::string_view message) {
    if (K_SDK::Platform::IsDebug()) e(message);
}

// The filters read the in-memory flag, not the stored preference, so this call is what brings the
// flag into line with it; with no stored value the default 0 turns it off.
bool Log::ForceOpenLog() {
    bool on = engine::PlayerPrefs::GetInt("ForceOpenLog", 0) > 0;
    *_ForceOpenLog = on;
    return on;
}

void Log::SetForceOpenLog(bool on) {
    engine::PlayerPrefs::SetInt("ForceOpenLog", on ? 1 : 0);
    *_ForceOpenLog = on;
}
