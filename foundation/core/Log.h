#pragma once
#include <atomic>
#include <concepts>
#include <string>
#include <string_view>

#include "engine/core/PerRun.h"

// The SDK layer's logger. Info lines show only in developer builds or when forced.
class Log {
public:
    static void i(std::string_view message) { Info(message, false); }
    // The flag must be a real bool: i("Tag", "text") is the tagged form, never (text, force).
    template <class B>
        requires std::same_as<B, bool>
    static void i(std::string_view message, B isForce) {
        Info(message, isForce);
    }
    static void i(std::string_view tag, std::string_view message);
    static void w(std::string_view message);
    static void w(std::string_view tag, std::string_view message);
    static void e(std::string_view message);
    static void e(std::string_view tag, std::string_view message);
    static void report(std::string_view message);

    // Reads the stored switch and keeps it; every read goes to the preference store.
    static bool ForceOpenLog();
    static void SetForceOpenLog(bool on);
    // Runs before the first scene loads.
    static void BeforeSceneLoad() { ForceOpenLog(); }

    static std::string Tagged(std::string_view tag, std::string_view message);
    static void ResetForTests() { *_ForceOpenLog = false; }

private:
    static void Info(std::string_view message, bool isForce);
    static inline engine::PerRun<std::atomic<bool>> _ForceOpenLog{[] { return std::atomic<bool>(false); },
                                                                  [](std::atomic<bool>& v) { v = false; }};
};

