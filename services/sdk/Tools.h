#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/PerRun.h"

#include "foundation/core/DateTime.h"
#include "services/sdk/ChannelID.h"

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

    // --- Channel. Decided on the first question, then kept for the run.
    static ChannelID GetChannelID();
    static void GetChannel();
    // The member name, e.g. "C_GooglePlay".
    static std::string GetChannelStr();
    static void SetChannelID(ChannelID id);
    static bool IsGooglePlayOrIOS();
    static bool IsShowLuckyBtn();

    // --- Build and version. Asked once; an empty answer is kept too.
    static std::string GetAppVersion();
    static std::string GetAppVersionCode();
    // "OSX", "Windows", "IOS", "Android", "WebGL"; none for any other platform.
    static std::optional<std::string> GetPlatformName();

    // --- Device and player.
    // MD5 of the analytics device id (stable per install).
    static std::string GetTkID();
    // A random id kept in the preference "kestrel_device" and two file copies.
    static std::string GetDeviceID();
    static std::string GetIdfa();
    static int GameTotalTime();
    static int GetDiskFreeSpace();
    static std::string GetPermisions();

    // --- Native actions.
    // The answer "1" runs btnOneCall, "2" btnTwoCall; the handler replaces that of any earlier alert.
    static void ShowNativeAlert(const std::string& sTitle, const std::string& sMsg, const std::string& sOneBtn,
                                const std::string& sTwoBtn, std::function<void()> btnOneCall,
                                std::function<void()> btnTwoCall);
    static void RequestPermissions(const std::string& permissions);
    static void CopyToClipboard(const std::string& input);
    static void InitSelfCrash();
    static void TestCrash();
    // The real native quit (the back key's exit is the advert layer's).
    static void ExitGame();
    static void ReStart();
    static bool isAppInstalled(const std::string& packageName);
    static bool IsNotificationOpen();
    static void OpenNotificationSetting();
    static void OpenRater() {}
    static void K_UnZip(const std::string& /*sPath*/, const std::string& /*sDestination*/) {}

    // A new list with the elements of list in random order (empty for none).
    template <class T>
    static std::vector<T> RandomSortList(const std::vector<T>* list) {
        std::vector<T> result;
        if (!list) return result;
        for (const T& item : *list) {
            std::uniform_int_distribution<size_t> at(0, result.size());
            result.insert(result.begin() + static_cast<std::ptrdiff_t>(at(SharedGenerator())), item);
        }
        return result;
    }

    // Advertising id sent by native code.
    static inline engine::PerRun<std::string> IOSADFA;

private:
    // One generator for every shuffle: generators seeded per call from the clock repeat their
    // order within one clock tick.
    static std::mt19937& SharedGenerator();
};

}  // namespace K_SDK
