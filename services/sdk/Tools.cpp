#include "services/sdk/Tools.h"

#include <openssl/evp.h>

#include <atomic>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Application.h"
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

std::string Tools::Base64Encode(std::string_view text) {
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    out.resize(static_cast<size_t>(written));
    return out;
}

std::string Tools::Base64Decode(std::string_view text) {
    std::string compact;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
    if (compact.size() % 4 != 0) throw std::invalid_argument("Base64 text length is not a multiple of 4");
    size_t padding = 0;
    while (padding < 2 && padding < compact.size() && compact[compact.size() - 1 - padding] == '=') ++padding;
    if (compact.find('=') < compact.size() - padding) throw std::invalid_argument("Base64 padding inside the text");
    std::string out(compact.size() / 4 * 3, '\0');
    int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(compact.data()), static_cast<int>(compact.size()));
    if (written < 0) throw std::invalid_argument("Base64 text has a character outside the alphabet");
    out.resize(static_cast<size_t>(written) - padding);
    return out;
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
