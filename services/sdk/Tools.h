#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/DateTime.h"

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
    // 00:00 when the conversion fails.
    static DateTime GetDateTime(int64_t timeStamp, bool toLocal);
    // Unix seconds of a date-time read as device-local time.
    static int64_t GetTimeStamp(const DateTime& dt);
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
    // yyyy, MM, dd, HH, mm and ss; anything else is copied.
    static std::string FormatDateTime(const DateTime& dt, std::string_view format);
    // 32 lower-case hex digits of the UTF-8 bytes. An empty text is returned as it is, with a warning.
    // Fit for identifiers only, never for secrets.
    static std::string md5(const std::string& text);
    // Standard Base64 with padding, and back; Decode throws std::invalid_argument on malformed text.
    static std::string Base64Encode(std::string_view text);
    static std::string Base64Decode(std::string_view text);
    // size letters a-z (lowerCase) or A-Z.
    static std::string RandomString(int size, bool lowerCase);
    // The system language is Chinese, Chinese Simplified or Chinese Traditional.
    static bool IsChinese();
    // "MM:SS" under an hour ("00:MM:SS" with isHMSFomart), else "H:MM:SS" with the days counted in H.
    static std::string FormatTime1(int value, bool isHMSFomart = false);
};

}  // namespace K_SDK
