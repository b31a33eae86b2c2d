/*
 * Seeds the clock from the device, then hands over to the HTTP and NTP searches to replace that
 * seed with network time. DataStandardTime sets the base and starts a coroutine, which waits for a
 * network and then launches both clients. Their answers meet in ServerTimeUtil, which calls
 * SetGetTime once two sources agree. That call sets the flag both clients test before asking
 * again.
 */
#include "foundation/time/GetServerTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/PerRun.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkReachability.h"
#include "foundation/core/Log.h"
#include "foundation/time/HttpTimeClient.h"
#include "foundation/time/NTPTimeClient.h"
#include "foundation/time/ServerTimeUtil.h"
#include "services/sdk/KSDK.h"
#include "services/sdk/Tools.h"

namespace K_SDK {

namespace {
engine::PerRun<std::function<int64_t()>> g_deviceClock;

int64_t DeviceMilliseconds() {
    if (*g_deviceClock) return (*g_deviceClock)();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Whole hours of the device zone's offset now; the minutes are dropped, as the offset is
// stored in whole hours.
int DeviceOffsetHours() {
    // Division truncates toward zero: an offset of 19800 s (5 h 30 min) gives 5, and -12600 s
    // gives -3.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 3600);
}

// Tests reachability once per frame, so neither client starts while the device is offline. A
// network lost later is handled by the clients' own pauses and repeats.
engine::Routine SearchTask() {
    while (!GetServerTime::HaveNetWork()) {
        co_await engine::NextFrame{};
    }
    GetServerTime::GetHttpTime();
    GetServerTime::GetNtpTime();
}

// The clients' searches and the table end with the player (the clock's fields reset themselves).
engine::PerRun<bool> g_searchesUsed{[] { return false; }, [](bool&) {
                                        NTPTimeClient::ResetForTests();
                                        HttpTimeClient::ResetForTests();
                                        ServerTimeUtil::Clear();
                                    }};
}  // namespace

void GetServerTime::RegisterReset() { g_searchesUsed.get(); }

int64_t GetServerTime::SecondsSinceStart() {
    return static_cast<int64_t>(std::floor(engine::Time::realtimeSinceStartupAsDouble()));
}

// Storing the time minus the seconds since start lets the clock advance without updates:
// 1700000000 set 12 s after start is kept as 1699999988, and 20 s after start it reads as
// 1700000008.
void GetServerTime::SetBase(int64_t unixSeconds) { *s_NTPServerTime = unixSeconds - SecondsSinceStart(); }

// Examples of the rounding: 1500 ms gives 2, -1500 ms gives -1 and -1501 ms gives -2.
int64_t GetServerTime::LocalTime() {
    int64_t ms = DeviceMilliseconds();
    // Round half up, also for times before 1970.
    return ms >= 0 ? (ms + 500) / 1000 : -((-ms + 499) / 1000);
}

bool GetServerTime::HaveNetWork() {
    return engine::Network::internetReachability() != engine::NetworkReachability::NotReachable;
}

void GetServerTime::DataStandardTime() {
    RegisterReset();
    if (*s_isInit) return;
    engine::MainThreadQueue::Initialize();
    *s_isInit = true;
    *s_IsGetServerTime = false;
    int64_t device = LocalTime();
    SetBase(device);

    *s_UTC_Offset = engine::PlayerPrefs::GetInt("utcOffset", 0);
    if (*s_UTC_Offset < 1) {
        *s_UTC_Offset = DeviceOffsetHours() * 3600;
        engine::PlayerPrefs::SetInt("utcOffset", *s_UTC_Offset);
    }
    Log::i("==本地时间:== " + std::to_string(device) + "   [" +
           Tools::FormatDateTime(Tools::GetDateTime(device, true), "yyyy-MM-dd HH:mm:ss") + "] 时区:" +
           std::to_string(*s_UTC_Offset) + " (" + std::to_string(*s_UTC_Offset / 3600) + "小时)");
    StartSearch();
}

void GetServerTime::StartSearch() {
    // With no KSDK instance no search starts from here and the clock stays on device time.
    if (KSDK* host = KSDK::Instance()) host->StartCoroutine(SearchTask());
}

void GetServerTime::GetHttpTime() { HttpTimeClient::GetHttpTimeAsync(); }

void GetServerTime::GetNtpTime() { NTPTimeClient::GetTimeAsync(); }

void GetServerTime::SetGetTime(int64_t serverTime) {
    RegisterReset();
    Log::i("==服务器时间:== " + std::to_string(serverTime) + "   [" +
           Tools::FormatDateTime(Tools::GetDateTime(serverTime, true), "yyyy-MM-dd HH:mm:ss") + "]");
    // The base is replaced before the flag is raised, and the install day is handled last, when
    // both already describe network time.
    SetBase(serverTime);
    *s_IsGetServerTime = true;
    Tools::InstallDay();
}

void GetServerTime::SetDeviceClock(std::function<int64_t()> unixMilliseconds) {
    RegisterReset();
    *g_deviceClock = std::move(unixMilliseconds);
}

}  // namespace K_SDK
