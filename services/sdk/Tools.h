#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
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
    // The time-span text: "-" when negative, "D." when there are whole days, then HH:MM:SS.
    static std::string FormatTime(int seconds);
    // A 32-bit integer, blanks and a sign allowed; anything else gives 0.
    static int Str2Int(std::string_view text);
    // Lower-case hex MD5 of the file's bytes; throws std::runtime_error "md5file() fail, error:...".
    static std::string md5file(const std::string& path);

    // AES with the key text's UTF-8 bytes (16, 24 or 32 of them), PKCS#7 padding, Base64 text.
    // Null for an empty text or key. CBC runs from an all-zero IV, so it hides no more than ECB
    // does in the first block. Neither mode authenticates: for secrets use Kestrel::Core::AesGcm.
    // A key of another size, malformed Base64 or a wrong key or padding throw std::invalid_argument.
    enum class CipherMode { CBC = 1, ECB = 2 };
    static std::optional<std::string> AesEncrypt(const std::string& text, const std::string& key,
                                                 CipherMode mode = CipherMode::ECB);
    static std::optional<std::string> AesDecrypt(const std::string& text, const std::string& key,
                                                 CipherMode mode = CipherMode::ECB);
    // With the key of the built-in resource "KSDK/ToolsAesKey" (empty, so null, when absent).
    static std::optional<std::string> AesEncrypt(const std::string& text);
    static std::optional<std::string> AesDecrypt(const std::string& text);
    static std::string DefaultAesKey();

    // "#RRGGBB" or "#RRGGBBAA"; any other text gives transparent black.
    static engine::Color GetColorHex(std::string_view text);
    static engine::Color GetColorFloat(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
    static engine::Color GetColor255(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }

    // A new array with the same items in a uniformly random order; the argument is unchanged.
    template <class T>
    static std::vector<T> RandomSort(const std::vector<T>& array) {
        std::vector<T> result(array);
        for (size_t i = result.size(); i > 1; --i)
            std::swap(result[i - 1], result[std::uniform_int_distribution<size_t>(0, i - 1)(SharedGenerator())]);
        return result;
    }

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
