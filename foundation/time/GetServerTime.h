#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/PerRun.h"

namespace K_SDK {

// The SDK's clock: seeded from the device, then fixed to network time once two sources agree.
// now = NTPServerTime + whole seconds of real time since start.
class GetServerTime {
public:
    static int64_t NTPServerTime() { return *s_NTPServerTime; }
    static bool IsGetServerTime() { return *s_IsGetServerTime; }
    static int UTC_Offset() { return *s_UTC_Offset; }
    static bool isInit() { return *s_isInit; }

    // The start-up; runs once.
    static void DataStandardTime();
    static bool HaveNetWork();
    // The device's UTC time in Unix seconds, rounded.
    static int64_t LocalTime();
    static void GetHttpTime();
    static void GetNtpTime();
    static void SetGetTime(int64_t serverTime);

    // Whole seconds of the engine's real time since start (it counts while paused).
    static int64_t SecondsSinceStart();

    // Tests: the device's wall clock in Unix milliseconds (null restores the system clock).
    static void SetDeviceClock(std::function<int64_t()> unixMilliseconds);
    // The clock's state, its table and its searches end with the player (called on first use).
    static void RegisterReset();

private:
    static void SetBase(int64_t unixSeconds);
    static void StartSearch();

    static inline engine::PerRun<int64_t> s_NTPServerTime{int64_t{0}};
    static inline engine::PerRun<bool> s_IsGetServerTime{false};
    static inline engine::PerRun<int> s_UTC_Offset{0};
    static inline engine::PerRun<bool> s_isInit{false};
};

}  // namespace K_SDK
