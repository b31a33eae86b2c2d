#include "services/sdk/Tools.h"

#include <openssl/evp.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "foundation/core/Base64.h"
#include "foundation/core/BuildSetting.h"
#include "foundation/core/DateTimeExtension.h"
#include "foundation/core/Log.h"
#include "foundation/time/GetServerTime.h"

namespace K_SDK {

namespace {
std::atomic<int> g_isDev{-1};

std::mt19937& Generator() {
    thread_local std::mt19937 generator{std::random_device{}()};
    return generator;
}
}  // namespace

bool Tools::IsDev() {
    int cached = g_isDev.load();
    if (cached < 0) {
        cached = Kestrel::Core::BuildSetting::IsDB() ? 1 : 0;
        g_isDev = cached;
    }
    return cached == 1;
}

void Tools::ResetForTests() { g_isDev = -1; }

std::string Tools::md5(const std::string& text) {
    if (text.empty()) {
        Log::w("需要 MD5 的字符串为空");
        return text;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 is not available");
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

std::string Tools::Base64Encode(std::string_view text) { return Kestrel::Core::Base64::Encode(text); }

std::string Tools::Base64Decode(std::string_view text) {
    std::string compact;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
    auto decoded = Kestrel::Core::Base64::Decode(compact);
    if (!decoded) throw std::invalid_argument("The input is not a valid Base-64 string");
    return std::move(*decoded);
}

std::string Tools::RandomString(int size, bool lowerCase) {
    std::uniform_int_distribution<int> letter(0, 25);
    std::string out;
    for (int i = 0; i < size; ++i) out += static_cast<char>((lowerCase ? 'a' : 'A') + letter(Generator()));
    return out;
}

bool Tools::IsChinese() {
    auto language = engine::Application::systemLanguage();
    return language == engine::SystemLanguage::Chinese || language == engine::SystemLanguage::ChineseSimplified ||
           language == engine::SystemLanguage::ChineseTraditional;
}

std::string Tools::FormatTime1(int value, bool isHMSFomart) {
    if (value <= 0) return isHMSFomart ? "00:00:00" : "00:00";
    const int hours = value / 3600, minutes = value % 3600 / 60, seconds = value % 60;
    // Once hours show, minutes always do too: "1:01" would read as one minute one second.
    if (hours > 0) return fmt::format("{}:{:02}:{:02}", hours, minutes, seconds);
    return fmt::format("{}{:02}:{:02}", isHMSFomart ? "00:" : "", minutes, seconds);
}

}  // namespace K_SDK

// --- Time on the trusted clock ---

namespace K_SDK {

namespace {
constexpr int64_t kTicksPerDay = 86400 * DateTime::kTicksPerSecond;

DateTime Epoch() { return *DateTime::FromParts(1970, 1, 1); }

// Midnight of dt's date moved on by `days`, read as device-local time.
int64_t LocalMidnightAfter(const DateTime& dt, int days) {
    int64_t midnight = dt.Ticks() - dt.Ticks() % kTicksPerDay + days * kTicksPerDay;
    auto local = DateTime::FromTicks(midnight, DateTimeKind::Unspecified);
    return local ? DateTimeExtension::ToTimestamp(*local) : 0;
}

// 0 Sunday ... 6 Saturday; 0001-01-01 was a Monday.
int DayOfWeek(const DateTime& dt) { return static_cast<int>((dt.Ticks() / kTicksPerDay + 1) % 7); }

int32_t WholeDays(int64_t seconds) { return static_cast<int32_t>(std::llabs(seconds / 86400)); }
}  // namespace

bool Tools::IsGetServerTime() { return K_SDK::GetServerTime::IsGetServerTime(); }

int64_t Tools::GetNowTimeStamp() {
    return K_SDK::GetServerTime::NTPServerTime() + K_SDK::GetServerTime::SecondsSinceStart();
}

int64_t Tools::GetServerTime() { return GetNowTimeStamp(); }

int64_t Tools::GetAfterTime(int hour) { return GetNowTimeStamp() + static_cast<int64_t>(hour) * 3600; }

DateTime Tools::GetDateTime(int64_t timeStamp, bool toLocal) {
    auto date = DateTimeExtension::ToDateTime(timeStamp, toLocal);
    return date ? *date : Epoch();
}

int64_t Tools::GetTimeStamp(const DateTime& dt) { return DateTimeExtension::ToTimestamp(dt); }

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
    return LocalMidnightAfter(GetDateTime(at, false), 1) + 1;
}

int32_t Tools::GetNow24OverTimeStamp() { return static_cast<int32_t>(GetNow24TimeStamp(true) - GetNowTimeStamp()); }

int64_t Tools::GetNextWeekMondayTime() {
    DateTime d = GetDateTime(GetNowTimeStamp() + K_SDK::GetServerTime::UTC_Offset(), false);
    int weekday = DayOfWeek(d);
    int days = weekday == 0 ? 1 : 8 - weekday;  // Sunday 1, Monday 7 ... Saturday 2
    return LocalMidnightAfter(d, days);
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

std::string Tools::FormatDateTime(const DateTime& dt, std::string_view format) {
    std::string out;
    for (size_t i = 0; i < format.size();) {
        auto starts = [&](std::string_view token) { return format.substr(i, token.size()) == token; };
        if (starts("yyyy")) {
            out += fmt::format("{:04}", dt.Year());
            i += 4;
            continue;
        }
        int value = -1;
        if (starts("MM")) value = dt.Month();
        else if (starts("dd")) value = dt.Day();
        else if (starts("HH")) value = dt.Hour();
        else if (starts("mm")) value = dt.Minute();
        else if (starts("ss")) value = dt.Second();
        if (value >= 0) {
            out += fmt::format("{:02}", value);
            i += 2;
        } else {
            out += format[i++];
        }
    }
    return out;
}

}  // namespace K_SDK
