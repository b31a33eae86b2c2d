#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace K_SDK {

class Tools {
public:
    // Developer build: asked once, then cached for the run.
    static bool IsDev();
    static void ResetForTests();

    // Time on the trusted clock. "offset" below is GetServerTime::UTC_Offset.
    static bool IsGetServerTime();
    static int64_t GetNowTimeStamp();
    static int64_t GetServerTime();
    static int64_t GetAfterTime(int hour);
    // The UTC date-time of the Unix seconds, in the device's zone when toLocal; 1970-01-01
    // 00:00 when out of the representable years 1 to 9999.
    static std::tm GetDateTime(int64_t timeStamp, bool toLocal);
    // Unix seconds of a date-time read as device-local time.
    static int64_t GetTimeStamp(const std::tm& dt);
    // now + offsetTime + the stored "utcOffset", as "yyyy-MM-dd HH:mm:ss".
    static std::string GetStringTime(int offsetTime);
    // now + the stored "utcOffset" in a format of yyyy, MM, dd, HH, mm and ss.
    static std::string GetStringTime(const std::string& format);
    // One second after the next midnight of the (offset) date, midnight read as device-local.
    static int64_t GetNow24TimeStamp(bool isUTC_Offset);
    static int32_t GetNow24OverTimeStamp();
    static int64_t GetNextWeekMondayTime();
    static int32_t GetDayFormTimeStamp(int64_t timestamp);
    static int32_t GetTotalDay(bool isLocal);
    // Days since the day stored in "vexaInstallDay" (stored on the first call).
    static int32_t InstallDay();
    static std::string FormatDateTime(const std::tm& dt, std::string_view format);
};

}  // namespace K_SDK
