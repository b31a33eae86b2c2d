/*
 * Implements the static helpers shared by the game: hashing and AES, time text, the channel,
 * answers from the native bridge, and dates on the trusted clock. The channel, the versions, the
 * permission text and the developer flag are asked for on first use and then kept in per-run
 * state, which ResetForTests clears. The date helpers start from GetNowTimeStamp, add an offset
 * where one applies, and convert through GetDateTime. Those that look for a coming midnight then
 * go through LocalMidnightAfter, which turns the date back into Unix seconds.
 */
#include "services/sdk/Tools.h"

#include <openssl/evp.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "foundation/core/Base64.h"
#include "foundation/core/DateTimeExtension.h"
#include "foundation/core/EngineExtensions.h"
#include "foundation/core/K_SDKFileUtil.h"
#include "foundation/core/Log.h"
#include "foundation/storage/UserData.h"
#include "foundation/time/GetServerTime.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "services/sdk/AndroidJavaClassMgr.h"
#include "services/sdk/KSDK.h"

namespace K_SDK {

namespace {
// -1 means not asked yet; 0 and 1 are the kept answers. Two threads asking at the same moment may
// both reach the bridge, but neither reads a half-written value.
engine::PerRun<std::atomic<int>> g_isDev{[] { return std::atomic<int>(-1); }, [](std::atomic<int>& v) { v = -1; }};

// Run-time caches of the bridge's answers (main thread).
struct Cache {
    // C_None doubles as "not decided yet", so a search without a match has to store something
    // else.
    ChannelID channelID = ChannelID::C_None;
    // An optional tells an empty answer, which is kept, from a question not asked yet.
    std::optional<std::string> AppVersion, AppVersionCode, permisions;
};
Cache& C() {
    static engine::PerRun<Cache> cache;
    return *cache;
}

// A row matches when the text equals `equals` or contains one of the `contains` markers. An empty
// `equals` takes no part, or an empty text would match the first row.
struct ChannelRow {
    std::vector<std::string_view> contains;
    std::string_view equals;
    ChannelID id;
};
// Order matters: the first matching row decides.
const std::vector<ChannelRow>& ChannelRows() {
    static const std::vector<ChannelRow> rows = {
        {{".nearme.gamecenter"}, "", ChannelID::C_OPPO},
        {{".vivo"}, "", ChannelID::C_VIVO},
        {{".huawei"}, "", ChannelID::C_HuaWei},
        {{".mi"}, "", ChannelID::C_MI},
        {{".tx"}, "", ChannelID::C_TX},
        {{".uc"}, "", ChannelID::C_UC},
        {{".mz"}, "", ChannelID::C_MZ},
        {{".m4399"}, "", ChannelID::C_M4399},
        {{".m3839"}, "", ChannelID::C_M3839},
        {{".samsung"}, "", ChannelID::C_Samsung},
        {{".baidu"}, "", ChannelID::C_Baidu},
        {{".nubia"}, "", ChannelID::C_Nubia},
        {{".qihoo"}, "", ChannelID::C_Qihoo360},
        {{".yyh"}, "", ChannelID::C_YYH},
        {{".ylh"}, "", ChannelID::C_YLH},
        {{".aibei", ".tt", ".quick"}, "taptap", ChannelID::C_TapTap},
        {{}, "&ios&", ChannelID::C_IOS},
        {{".ggplay", ".gg10"}, "googleplay", ChannelID::C_GooglePlay},
    };
    return rows;
}

// Changes only A to Z, so the result does not depend on the locale and the bytes of UTF-8
// characters stay intact.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// One generator per thread, seeded on that thread's first use, so RandomString needs no lock.
std::mt19937& Generator() {
    thread_local std::mt19937 generator{std::random_device{}()};
    return generator;
}
}  // namespace

bool Tools::IsDev() {
    int cached = g_isDev->load();
    if (cached < 0) {
        cached = AndroidJavaClassMgr::IsDev() ? 1 : 0;
        *g_isDev = cached;
    }
    return cached == 1;
}

void Tools::ResetForTests() {
    *g_isDev = -1;
    C() = Cache{};
    IOSADFA->clear();
}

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
    // Two digits per byte keep the leading zero: the byte 10 becomes "0a", so the 16 bytes of an
    // MD5 give 32 digits.
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

std::string Tools::Base64Encode(std::string_view text) { return Kestrel::Core::Base64::Encode(text); }

// Blanks and line breaks are dropped before decoding, so Base64 text wrapped over several lines is
// accepted.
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
    // The draw runs from 0 to 25 with both ends included, so 0 gives the first letter and 25 the
    // last. A size of zero or less gives an empty text.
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
    // 3661 splits into 1, 1 and 1 and gives "1:01:01". Hours are not capped at 24: 90000 gives
    // "25:00:00".
    const int hours = value / 3600, minutes = value % 3600 / 60, seconds = value % 60;
    // Once hours show, minutes always do too: "1:01" would read as one minute one second.
    if (hours > 0) return fmt::format("{}:{:02}:{:02}", hours, minutes, seconds);
    return fmt::format("{}{:02}:{:02}", isHMSFomart ? "00:" : "", minutes, seconds);
}

std::string Tools::FormatTime(int seconds) {
    const int64_t value = seconds;  // the magnitude of INT_MIN does not fit an int
    const int64_t total = value < 0 ? -value : value;
    const int64_t days = total / 86400;
    // For example, -90061 has the magnitude 90061, which is 1 day and 3661 seconds, and gives
    // "-1.01:01:01".
    return fmt::format("{}{}{:02}:{:02}:{:02}", value < 0 ? "-" : "", days > 0 ? fmt::format("{}.", days) : "",
                       total % 86400 / 3600, total % 3600 / 60, total % 60);
}

int Tools::Str2Int(std::string_view text) {
    // ToInt's "." rule aside, the same parse.
    return text.find('.') == std::string_view::npos ? EngineExtensions::ToInt(text, 0) : 0;
}

std::string Tools::md5file(const std::string& path) {
    // Text with a dot is turned away before ToInt sees it, so "3.0" gives 0.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("md5file() fail, error:Could not open file " + path);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        throw std::runtime_error("md5file() fail, error:MD5 is not available");
    char buffer[1 << 14];
    // The last block usually comes up short: read() then reports failure, yet gcount() still holds
    // bytes that must be hashed. A file of 20000 bytes is hashed as 16384 and then 3616; an empty
    // file skips the loop and gets the MD5 of no bytes.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        EVP_DigestUpdate(context.get(), buffer, static_cast<size_t>(in.gcount()));
        if (in.eof()) break;
    }
    // Tests bad() and not fail(), because simply reaching the end of the file sets fail() as well.
    if (in.bad()) throw std::runtime_error("md5file() fail, error:Could not read file " + path);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest, &length);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

namespace {

// The key's length in bytes, not in characters, picks AES-128, AES-192 or AES-256, so a key with
// non-ASCII letters counts more than it shows.
const EVP_CIPHER* AesCipher(size_t keySize, Tools::CipherMode mode) {
    const bool ecb = mode == Tools::CipherMode::ECB;
    switch (keySize) {
        case 16: return ecb ? EVP_aes_128_ecb() : EVP_aes_128_cbc();
        case 24: return ecb ? EVP_aes_192_ecb() : EVP_aes_192_cbc();
        case 32: return ecb ? EVP_aes_256_ecb() : EVP_aes_256_cbc();
        default: throw std::invalid_argument("Specified key is not a valid size for this algorithm.");
    }
}

// Shared by both directions; `encrypt` decides which one the context runs. Padding is left at
// OpenSSL's default, which is on, so input of any length can be encrypted.
std::string AesRun(const std::string& input, const std::string& key, Tools::CipherMode mode, bool encrypt) {
    const EVP_CIPHER* cipher = AesCipher(key.size(), mode);
    const unsigned char iv[16] = {};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (!context || EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, iv, encrypt ? 1 : 0) != 1)
        throw std::runtime_error("AES is not available");
    // Padding adds 1 to 16 bytes, so one spare block is enough: 5 bytes encrypt to 16, and 16
    // bytes encrypt to 32.
    std::string out(input.size() + 16, '\0');
    int written = 0, tail = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    // Update handles the blocks it can finish. Final then writes the padded last block when
    // encrypting, or checks and strips the padding when decrypting, so its output has to go right
    // after the bytes already written.
    if (EVP_CipherUpdate(context.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), outBytes + written, &tail) != 1)
        throw std::invalid_argument("Padding is invalid and cannot be removed.");
    // Cuts the buffer to the bytes really produced; otherwise the result would end in leftover
    // zero bytes.
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

}  // namespace

std::optional<std::string> Tools::AesEncrypt(const std::string& text, const std::string& key, CipherMode mode) {
    // Answers an empty key here, before AesCipher would throw for its size.
    if (text.empty() || key.empty()) return std::nullopt;
    return Base64Encode(AesRun(text, key, mode, true));
}

std::optional<std::string> Tools::AesDecrypt(const std::string& text, const std::string& key, CipherMode mode) {
    if (text.empty()) return std::nullopt;
    // The Base64 is undone first, so malformed text throws before the key's size is looked at.
    return AesRun(Base64Decode(text), key, mode, false);
}

std::string Tools::DefaultAesKey() {
    // A text resource may end in a line break, and one extra byte would turn a 16-byte key into 17
    // bytes, which AesCipher refuses. Only the end is trimmed; leading blanks count as part of the
    // key.
    std::string key = engine::Resources::LoadText("KSDK/ToolsAesKey").value_or("");
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ')) key.pop_back();
    return key;
}

std::optional<std::string> Tools::AesEncrypt(const std::string& text) { return AesEncrypt(text, DefaultAesKey()); }
std::optional<std::string> Tools::AesDecrypt(const std::string& text) { return AesDecrypt(text, DefaultAesKey()); }

engine::Color Tools::GetColorHex(std::string_view text) { return EngineExtensions::ToColorHex(text); }

}  // namespace K_SDK

namespace K_SDK {

// Held per thread, so shuffles on two threads do not race. Its sequence is separate from the one
// RandomString draws from.
std::mt19937& Tools::SharedGenerator() {
    thread_local std::mt19937 generator{std::random_device{}()};
    return generator;
}

ChannelID Tools::GetChannelID() {
    if (C().channelID == ChannelID::C_None) GetChannel();
    return C().channelID;
}

// A build channel name of GooglePlay or TapTap takes the place of the package name. "TapTap" is
// lowered to "taptap", which equals the marker of the C_TapTap row; with any other channel name
// the package name itself is searched.
void Tools::GetChannel() {
    std::string packageName = AndroidJavaClassMgr::Instance().GetPackageName();
    const std::string channelName = KSDK::ChannelName();
    std::string text = channelName == "GooglePlay" ? "GooglePlay" : channelName == "TapTap" ? "TapTap" : packageName;
    text = Lower(text);
    for (const ChannelRow& row : ChannelRows()) {
        bool match = !row.equals.empty() && text == row.equals;
        // Markers are found anywhere in the text, not just at its end, so a short marker in an
        // early row can take names meant for a later one. Check the order when adding a row.
        for (auto marker : row.contains) match = match || text.find(marker) != std::string::npos;
        if (match) {
            C().channelID = row.id;
            return;
        }
    }
    // Stores C_Other and not C_None, so that GetChannelID does not repeat the search on each call.
    C().channelID = ChannelID::C_Other;
}

std::string Tools::GetChannelStr() { return std::string(ToString(GetChannelID())); }

// Overrides the decided channel for the rest of the run. Passing C_None makes the next
// GetChannelID decide afresh.
void Tools::SetChannelID(ChannelID id) {
    C().channelID = id;
    engine::Debug::Log("-------Set渠道ID:" + std::to_string(static_cast<int>(id)));
}

bool Tools::IsGooglePlayOrIOS() {
    ChannelID id = GetChannelID();
    return id == ChannelID::C_GooglePlay || id == ChannelID::C_IOS;
}

bool Tools::IsShowLuckyBtn() {
    ChannelID id = GetChannelID();
    return id != ChannelID::C_HuaWei && id != ChannelID::C_MI;
}

std::string Tools::GetAppVersion() {
    if (!C().AppVersion) C().AppVersion = AndroidJavaClassMgr::Instance().GetAppVer();
    return *C().AppVersion;
}

std::string Tools::GetAppVersionCode() {
    if (!C().AppVersionCode) C().AppVersionCode = AndroidJavaClassMgr::Instance().GetAppVersionCode();
    return *C().AppVersionCode;
}

std::optional<std::string> Tools::GetPlatformName() {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::OSXPlayer: return "OSX";
        case engine::RuntimePlatform::WindowsPlayer: return "Windows";
        case engine::RuntimePlatform::IPhonePlayer: return "IOS";
        case engine::RuntimePlatform::Android: return "Android";
        case engine::RuntimePlatform::WebGLPlayer: return "WebGL";
        default: return std::nullopt;
    }
}

// md5 returns an empty text unchanged, so an empty device id gives an empty result and not a hash.
std::string Tools::GetTkID() { return md5(platform::AnalyticsSdk::Get().GetDeviceId()); }

std::string Tools::GetDeviceID() {
    const std::string key = "kestrel_device";
    std::string pref = engine::PlayerPrefs::GetString(key, "");
    std::string persistent = FileUtil::ReadFile("device");
    std::string internalFile = AndroidJavaClassMgr::Instance().GetInternalPath() + "/device";
    std::string internal = FileUtil::ReadFileByPath(internalFile);
    // The internal copy counts only when the persistent file gives nothing.
    std::string stored = !persistent.empty() ? persistent : internal;
    // The id survives only if the preference holds one and the stored copy, if any, equals it.
    // Otherwise a new id is made and written to all three places, so that they agree on the next
    // call.
    if (pref.empty() || (!stored.empty() && pref != stored)) {
        std::string id = md5(RandomString(24, true));
        FileUtil::WriteFile("device", id);
        engine::PlayerPrefs::SetString(key, id);
        FileUtil::WriteFileByPath(internalFile, id);
        return id;
    }
    // Both files came back empty here, so they are written again from the preference.
    if (stored.empty()) {
        FileUtil::WriteFile("device", pref);
        FileUtil::WriteFileByPath(internalFile, pref);
    }
    return pref;
}

std::string Tools::GetIdfa() { return AndroidJavaClassMgr::Instance().GetUUID(); }

int Tools::GameTotalTime() { return Kestrel::Core::UserData::GetData().gameTotalTime; }

int Tools::GetDiskFreeSpace() { return EngineExtensions::ToInt(AndroidJavaClassMgr::Instance().GetFreeSpace(), 0); }

std::string Tools::GetPermisions() {
    // The answer is kept for the run, so permissions granted after the first call do not show in
    // it.
    if (!C().permisions) {
        C().permisions = AndroidJavaClassMgr::Instance().GetPermisions();
        Log::i("GetPermisions", *C().permisions);
    }
    return *C().permisions;
}

void Tools::ShowNativeAlert(const std::string& sTitle, const std::string& sMsg, const std::string& sOneBtn,
                            const std::string& sTwoBtn, std::function<void()> btnOneCall,
                            std::function<void()> btnTwoCall) {
    // The handler is set before the alert is shown, so that a quick answer cannot reach the
    // handler of an earlier alert. The two calls are captured by copy because the answer may come
    // after this method has returned. Answers other than "1" and "2" run neither.
    if (KSDK* sdk = KSDK::Instance()) {
        sdk->OnAlertCallBack = [btnOneCall, btnTwoCall](const std::string& answer) {
            if (answer == "1") {
                if (btnOneCall) btnOneCall();
            } else if (answer == "2") {
                if (btnTwoCall) btnTwoCall();
            }
        };
    }
    AndroidJavaClassMgr::Instance().ShowAlert(sTitle, sMsg, sOneBtn, sTwoBtn);
}

void Tools::RequestPermissions(const std::string& permissions) {
    if (!permissions.empty()) AndroidJavaClassMgr::Instance().RequestPermissions(permissions);
}

void Tools::CopyToClipboard(const std::string& input) { AndroidJavaClassMgr::Instance().CopyTextToClipboard(input); }
void Tools::InitSelfCrash() { AndroidJavaClassMgr::Instance().InitSelfCrash(); }
void Tools::TestCrash() { AndroidJavaClassMgr::Instance().TestCrash(); }
void Tools::ExitGame() { AndroidJavaClassMgr::Instance().ExitGame(); }
void Tools::ReStart() { AndroidJavaClassMgr::Instance().ReStart(); }

bool Tools::isAppInstalled(const std::string& packageName) {
    bool installed = AndroidJavaClassMgr::Instance().isAppInstalled(packageName);
    engine::Debug::Log((installed ? "安装了" : "未安装") + packageName);
    return installed;
}

bool Tools::IsNotificationOpen() { return AndroidJavaClassMgr::Instance().IsMessageNotificationServiceOpen(); }
void Tools::OpenNotificationSetting() { AndroidJavaClassMgr::Instance().OpenNotification(); }

}  // namespace K_SDK

// --- Time on the trusted clock ---

namespace K_SDK {

namespace {
constexpr int64_t kTicksPerDay = 86400 * DateTime::kTicksPerSecond;

DateTime Epoch() { return *DateTime::FromParts(1970, 1, 1); }

// Midnight of dt's date moved on by `days`, read as device-local time.
int64_t LocalMidnightAfter(const DateTime& dt, int days) {
    // Taking off the remainder of the day leaves midnight, to which whole days are added. The sum
    // is done in ticks, so month and year ends need no special case.
    int64_t midnight = dt.Ticks() - dt.Ticks() % kTicksPerDay + days * kTicksPerDay;
    auto local = DateTime::FromTicks(midnight, DateTimeKind::Unspecified);
    return local ? DateTimeExtension::ToTimestamp(*local) : 0;
}

// 0 Sunday ... 6 Saturday; 0001-01-01 was a Monday.
int DayOfWeek(const DateTime& dt) { return static_cast<int>((dt.Ticks() / kTicksPerDay + 1) % 7); }

// Drops the part-day and the sign: 172799 gives 1, and so does -86400.
int32_t WholeDays(int64_t seconds) { return static_cast<int32_t>(std::llabs(seconds / 86400)); }
}  // namespace

bool Tools::IsGetServerTime() { return K_SDK::GetServerTime::IsGetServerTime(); }

// The helpers below that need the current time read it through here, so they all follow the same
// clock.
int64_t Tools::GetNowTimeStamp() {
    return K_SDK::GetServerTime::NTPServerTime() + K_SDK::GetServerTime::SecondsSinceStart();
}

int64_t Tools::GetServerTime() { return GetNowTimeStamp(); }

// Widened before the multiplication, because 600000 hours are 2160000000 seconds, more than an int
// holds.
int64_t Tools::GetAfterTime(int hour) { return GetNowTimeStamp() + static_cast<int64_t>(hour) * 3600; }

DateTime Tools::GetDateTime(int64_t timeStamp, bool toLocal) {
    auto date = DateTimeExtension::ToDateTime(timeStamp, toLocal);
    return date ? *date : Epoch();
}

int64_t Tools::GetTimeStamp(const DateTime& dt) { return DateTimeExtension::ToTimestamp(dt); }

std::string Tools::GetStringTime(int offsetTime) {
    // The offset is already added to the seconds, so the conversion must not go to local time as
    // well, or the zone would be applied twice.
    int64_t at = GetNowTimeStamp() + offsetTime + engine::PlayerPrefs::GetInt("utcOffset", 0);
    return FormatDateTime(GetDateTime(at, false), "yyyy-MM-dd HH:mm:ss");
}

std::string Tools::GetStringTime(const std::string& format) {
    int64_t at = GetNowTimeStamp() + engine::PlayerPrefs::GetInt("utcOffset", 0);
    return FormatDateTime(GetDateTime(at, false), format);
}

int64_t Tools::GetNow24TimeStamp(bool isUTC_Offset) {
    int64_t at = GetNowTimeStamp() + (isUTC_Offset ? K_SDK::GetServerTime::UTC_Offset() : 0);
    // On a device set to UTC, with no offset, 10:00 on 1970-01-02 gives the midnight at 172800 and
    // so the result 172801.
    return LocalMidnightAfter(GetDateTime(at, false), 1) + 1;
}

// The offset only helps to pick the date. The midnight comes back as plain Unix seconds, so it is
// compared with the unshifted time.
int32_t Tools::GetNow24OverTimeStamp() { return static_cast<int32_t>(GetNow24TimeStamp(true) - GetNowTimeStamp()); }

// Gives the midnight itself, without the extra second that GetNow24TimeStamp adds. On a Monday it
// is the Monday a week later.
int64_t Tools::GetNextWeekMondayTime() {
    DateTime d = GetDateTime(GetNowTimeStamp() + K_SDK::GetServerTime::UTC_Offset(), false);
    int weekday = DayOfWeek(d);
    int days = weekday == 0 ? 1 : 8 - weekday;  // Sunday 1, Monday 7 ... Saturday 2
    return LocalMidnightAfter(d, days);
}

int32_t Tools::GetDayFormTimeStamp(int64_t timestamp) { return WholeDays(timestamp); }

int32_t Tools::GetTotalDay(bool isLocal) {
    // The offset moves the change of day away from UTC midnight: with an offset of 28800, second
    // 57600 reaches 86400 and already counts as day 1.
    return WholeDays(GetNowTimeStamp() + (isLocal ? K_SDK::GetServerTime::UTC_Offset() : 0));
}

int32_t Tools::InstallDay() {
    int32_t today = GetTotalDay(true);
    // 0 stands for nothing stored, which works because present-day day numbers, counted from 1970,
    // are far above it. A stored 20000 and a today of 20003 give 3; a clock that later reads an
    // earlier day gives a negative count.
    int stored = engine::PlayerPrefs::GetInt("vexaInstallDay", 0);
    if (stored != 0) return today - stored;
    engine::PlayerPrefs::SetInt("vexaInstallDay", today);
    return 0;
}

std::string Tools::FormatDateTime(const DateTime& dt, std::string_view format) {
    std::string out;
    for (size_t i = 0; i < format.size();) {
        // Near the end of the format substr returns a shorter piece, which simply fails to match,
        // so no length check is needed.
        auto starts = [&](std::string_view token) { return format.substr(i, token.size()) == token; };
        if (starts("yyyy")) {
            out += fmt::format("{:04}", dt.Year());
            i += 4;
            continue;
        }
        // -1 marks that no token starts here. Case matters: MM is the month and mm the minute.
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
            // Moves on by a single character, so a token right after copied text is still found:
            // "dd.MM" on 5 March gives "05.03".
            out += format[i++];
        }
    }
    return out;
}

}  // namespace K_SDK
