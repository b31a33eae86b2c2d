#include "services/sdk/Tools.h"

#include <atomic>
#include <cstdlib>

#include "engine/core/PlayerPrefs.h"
#include "foundation/core/BuildSetting.h"
#include "foundation/time/GetServerTime.h"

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

// --- Time on the trusted clock ---

namespace K_SDK {

namespace {
constexpr int64_t kMinSeconds = -62135596800LL;  // 0001-01-01 00:00:00 UTC
constexpr int64_t kMaxSeconds = 253402300799LL;  // 9999-12-31 23:59:59 UTC

std::tm Epoch() {
    std::tm t{};
    t.tm_year = 70;
    t.tm_mday = 1;
    t.tm_wday = 4;
    return t;
}

// Midnight of the day after dt's date, read as device-local time.
int64_t NextLocalMidnight(const std::tm& dt, int days) {
    std::tm t{};
    t.tm_year = dt.tm_year;
    t.tm_mon = dt.tm_mon;
    t.tm_mday = dt.tm_mday + days;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

int32_t WholeDays(int64_t seconds) { return static_cast<int32_t>(std::llabs(seconds / 86400)); }
}  // namespace

bool Tools::IsGetServerTime() { return K_SDK::GetServerTime::IsGetServerTime(); }

int64_t Tools::GetNowTimeStamp() {
    return K_SDK::GetServerTime::NTPServerTime() + K_SDK::GetServerTime::SecondsSinceStart();
}

int64_t Tools::GetServerTime() { return GetNowTimeStamp(); }

int64_t Tools::GetAfterTime(int hour) { return GetNowTimeStamp() + static_cast<int64_t>(hour) * 3600; }

std::tm Tools::GetDateTime(int64_t timeStamp, bool toLocal) {
    if (timeStamp < kMinSeconds || timeStamp > kMaxSeconds) return Epoch();
    std::time_t t = static_cast<std::time_t>(timeStamp);
    std::tm out{};
    bool ok = toLocal ? localtime_r(&t, &out) != nullptr : gmtime_r(&t, &out) != nullptr;
    return ok ? out : Epoch();
}

int64_t Tools::GetTimeStamp(const std::tm& dt) {
    std::tm copy = dt;
    copy.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&copy));
}

std::string Tools::GetStringTime(int offsetTime) {
    int64_t at = GetNowTimeStamp() + offsetTime + engine::PlayerPrefs::GetInt("utcOffset", 0);
    return FormatDateTime(GetDateTime(at, false), "yyyy-MM-dd HH:mm:ss");
}

std::string Tools::GetStringTime(const std::string& format) {
    int64_t at = GetNowTimeStamp() + engine::PlayerPrefs::GetInt("utcOffset", 0);
    return FormatDateTime(GetDateTime(at, false), format);
}

int64_t Tools::GetNow24TimeStamp(bool isUTC_Offset) {
    int64_t at = GetNowTimeStamp() + (isUTC_Offset ? K_SDK::GetServerTime::UTC_Offset() : 0);
    return NextLocalMidnight(GetDateTime(at, false), 1) + 1;
}

int32_t Tools::GetNow24OverTimeStamp() { return static_cast<int32_t>(GetNow24TimeStamp(true) - GetNowTimeStamp()); }

int64_t Tools::GetNextWeekMondayTime() {
    std::tm d = GetDateTime(GetNowTimeStamp() + K_SDK::GetServerTime::UTC_Offset(), false);
    int days = d.tm_wday == 0 ? 1 : 8 - d.tm_wday;  // Sunday 1, Monday 7 ... Saturday 2
    return NextLocalMidnight(d, days);
}

int32_t Tools::GetDayFormTimeStamp(int64_t timestamp) { return WholeDays(timestamp); }

int32_t Tools::GetTotalDay(bool isLocal) {
    return WholeDays(GetNowTimeStamp() + (isLocal ? K_SDK::GetServerTime::UTC_Offset() : 0));
}

int32_t Tools::InstallDay() {
    int32_t today = GetTotalDay(true);
    int stored = engine::PlayerPrefs::GetInt("vexaInstallDay", 0);
    if (stored != 0) return today - stored;
    engine::PlayerPrefs::SetInt("vexaInstallDay", today);
    return 0;
}

std::string Tools::FormatDateTime(const std::tm& dt, std::string_view format) {
    auto two = [](int v) {
        std::string s = std::to_string(v);
        return s.size() < 2 ? "0" + s : s;
    };
    std::string out;
    for (size_t i = 0; i < format.size();) {
        auto starts = [&](std::string_view token) { return format.substr(i, token.size()) == token; };
        if (starts("yyyy")) {
            std::string y = std::to_string(dt.tm_year + 1900);
            out += std::string(y.size() < 4 ? 4 - y.size() : 0, '0') + y;
            i += 4;
        } else if (starts("MM")) {
            out += two(dt.tm_mon + 1);
            i += 2;
        } else if (starts("dd")) {
            out += two(dt.tm_mday);
            i += 2;
        } else if (starts("HH")) {
            out += two(dt.tm_hour);
            i += 2;
        } else if (starts("mm")) {
            out += two(dt.tm_min);
            i += 2;
        } else if (starts("ss")) {
            out += two(dt.tm_sec);
            i += 2;
        } else {
            out += format[i++];
        }
    }
    return out;
}

}  // namespace K_SDK
