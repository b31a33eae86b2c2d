#include "services/sdk/Tools.h"

#include <openssl/evp.h>

#include <atomic>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "foundation/core/Base64.h"
#include "foundation/core/BuildSetting.h"
#include "foundation/core/Log.h"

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

bool Tools::IsGooglePlayOrIOS() { return true; }

std::string Tools::FormatTime1(int value, bool isHMSFomart) {
    if (value <= 0) return isHMSFomart ? "00:00:00" : "00:00";
    const int hours = value / 3600, minutes = value % 3600 / 60, seconds = value % 60;
    // Once hours show, minutes always do too: "1:01" would read as one minute one second.
    if (hours > 0) return fmt::format("{}:{:02}:{:02}", hours, minutes, seconds);
    return fmt::format("{}{:02}:{:02}", isHMSFomart ? "00:" : "", minutes, seconds);
}

}  // namespace K_SDK
