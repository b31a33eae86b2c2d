/*
 * Pins the exact results of two helper classes: the bare name Tools means K_SDK::Tools, and its
 * twin is spelled out as Kestrel::SDK::Tools. Most tests walk a table of inputs and expected
 * outputs, covering time text, number parsing, hashes, AES, colours, shuffling, dates and deep
 * copies. Where the twins differ, the difference itself is checked, so neither can simply be
 * replaced by the other. The tests do not depend on each other, and the one that changes the time
 * zone puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/core/Tools.h"
#include "services/sdk/Tools.h"
#include "tests/foundation/KestrelWorld.h"

using K_SDK::Tools;

namespace tools_codec {

class ToolsCodecTest : public testing_support::KestrelWorld {};

// Days appear before a dot only from 86400 seconds on: 90061 is one day plus 3661 seconds, hence
// "1.01:01:01". The lowest int is 24855 days and 11648 seconds below zero, and since its negation
// does not fit an int, the sign must be handled in a wider type.
TEST_F(ToolsCodecTest, FormatTimeIsTheTimeSpanText) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "00:00:00"},     {65, "00:01:05"},        {3661, "01:01:01"},        {86399, "23:59:59"},
        {86400, "1.00:00:00"}, {90061, "1.01:01:01"}, {-65, "-00:01:05"},        {-90061, "-1.01:01:01"},
        {INT32_MIN, "-24855.03:14:08"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Tools::FormatTime(seconds), text) << seconds;
    // The twin leaves a single-digit hour unpadded, where the other class writes two digits.
    EXPECT_EQ(Kestrel::SDK::Tools::FormatTime(3600), "1:00:00") << "the twin is FormatTime1";
}

// Outer spaces and a leading sign are accepted, but a fraction, a letter or an empty text gives 0.
// So does 2147483648, one above the largest int, instead of wrapping. A caller cannot tell a
// failure from a real zero.
TEST_F(ToolsCodecTest, Str2IntGivesZeroForAnythingButAWholeNumber) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"12", 12}, {" -7 ", -7}, {"3.7", 0}, {"", 0}, {"x", 0}, {"2147483648", 0}, {"+2147483647", 2147483647}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(Tools::Str2Int(text), value) << text;
        EXPECT_EQ(Kestrel::SDK::Tools::Str2Int(text), value) << text;
    }
}

TEST_F(ToolsCodecTest, Md5FileHashesTheBytesAndReportsFailure) {
    const std::string path = dataDir() + "/a.bin";
    std::ofstream(path, std::ios::binary) << "a";
    EXPECT_EQ(Tools::md5file(path), "0cc175b9c0f1b6a831c399e269772661");
    const std::string big = dataDir() + "/big.bin";
    std::ofstream(big, std::ios::binary) << std::string(100000, 'x');
    // The file's hash must equal the hash of the same bytes held in memory, which fails if a piece
    // is lost or hashed twice.
    EXPECT_EQ(Tools::md5file(big), Tools::md5(std::string(100000, 'x'))) << "read in pieces";
    try {
        Kestrel::SDK::Tools::md5file(dataDir() + "/none");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // Finding the prefix at position 0 means the message starts with it; the rest of the text
        // is left open.
        EXPECT_EQ(std::string(e.what()).rfind("md5file() fail, error:", 0), 0u) << e.what();
    }
    // This is the true MD5 of no bytes. The K_SDK version returns an empty text for the same
    // input.
    EXPECT_EQ(Kestrel::SDK::Tools::md5(""), "d41d8cd98f00b204e9800998ecf8427e") << "the twin has no empty case";
    EXPECT_EQ(Kestrel::SDK::Tools::md5("a"), "0cc175b9c0f1b6a831c399e269772661");
}

TEST_F(ToolsCodecTest, AesMatchesStandardVectorsAndRoundTrips) {
    struct Case { std::string text, key; Tools::CipherMode mode; std::string cipher; };
    // Two equal blocks of 16 bytes. ECB turns them into two equal cipher blocks while CBC chains
    // them, so an ignored mode shows up. A full padding block is added, giving 48 bytes or 64
    // Base64 characters.
    const std::string twoBlocks = "sixteen bytes ..sixteen bytes ..";
    const std::vector<Case> cases = {
        {"hello world", "1234567890abcdef", Tools::CipherMode::ECB, "ZglJO6WWY3kEBifZmUm6VA=="},
        {twoBlocks, "1234567890abcdef", Tools::CipherMode::ECB,
         "1XpGi+NJuRkkux+OMq5pItV6RovjSbkZJLsfjjKuaSIC3sVlLAIV+Tr2nwCfD21Y"},
        {twoBlocks, "1234567890abcdef", Tools::CipherMode::CBC,
         "1XpGi+NJuRkkux+OMq5pIklYSA/3cCK5ouTc/EJ/OnIVS2YVyYMDKt9EGk7Msblm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tools::AesEncrypt(c.text, c.key, c.mode), c.cipher) << c.text;
        EXPECT_EQ(Tools::AesDecrypt(c.cipher, c.key, c.mode), c.text) << c.text;
    }
    const std::string key32(32, 'k');
    EXPECT_EQ(Tools::AesDecrypt(*Tools::AesEncrypt("中文", key32), key32), "中文") << "AES-256";

    // Empty text or an empty key gives no value, while input that is present but unusable throws.
    // Callers have to deal with both.
    EXPECT_EQ(Tools::AesEncrypt("", "1234567890abcdef"), std::nullopt);
    EXPECT_EQ(Tools::AesEncrypt("x", ""), std::nullopt);
    EXPECT_EQ(Tools::AesDecrypt("", "1234567890abcdef"), std::nullopt);
    EXPECT_THROW(Tools::AesEncrypt("x", "short"), std::invalid_argument);
    EXPECT_THROW(Tools::AesDecrypt("not base64!", "1234567890abcdef"), std::invalid_argument);
    EXPECT_THROW(Tools::AesDecrypt("ZglJO6WWY3kEBifZmUm6VA==", "fedcba0987654321"), std::invalid_argument)
        << "a wrong key fails the padding";
}

TEST_F(ToolsCodecTest, TheDefaultAesKeyIsASettingNotACompiledConstant) {
    const std::string key = Tools::DefaultAesKey();
    ASSERT_EQ(key.size(), 16u) << "the built-in resource KSDK/ToolsAesKey";
    auto cipher = Tools::AesEncrypt("secret");
    ASSERT_TRUE(cipher);
    // Leaving the key out must give the same cipher text as passing the default key explicitly,
    // which also shows that encrypting twice gives the same result.
    EXPECT_EQ(cipher, Tools::AesEncrypt("secret", key));
    EXPECT_EQ(Tools::AesDecrypt(*cipher), "secret");
}

TEST_F(ToolsCodecTest, ColoursParseHtmlHexAndScale) {
    // The last two digits are alpha: hex 80 is 128, so 128/255. With six digits alpha is 1.
    EXPECT_EQ(Tools::GetColorHex("#FF000080"), engine::Color(1, 0, 0, 128 / 255.f));
    EXPECT_EQ(Tools::GetColorHex("#00ff00"), engine::Color(0, 1, 0, 1));
    // A text without the hash sign, with a non-hex digit or with a wrong length gives transparent
    // black and does not throw.
    for (const char* bad : {"", "FF0000", "#GG0000", "#FFF", "#FF00000"})
        EXPECT_EQ(Tools::GetColorHex(bad), engine::Color(0, 0, 0, 0)) << bad;
    EXPECT_EQ(Tools::GetColor255(255, 0, 51), engine::Color(1, 0, 0.2f, 1));
    EXPECT_EQ(Tools::GetColorFloat(0.5f, 0.25f, 0), engine::Color(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(Kestrel::SDK::Tools::GetColor(0.5f, 0.25f, 0.f, 0.5f), engine::Color(0.5f, 0.25f, 0, 0.5f));
}

TEST_F(ToolsCodecTest, RandomSortReturnsAShuffledCopy) {
    const std::vector<int> original{1, 2, 3, 4, 5, 6, 7, 8};
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 50; ++i) {
        std::vector<int> sorted = Kestrel::SDK::Tools::RandomSort(original);
        orders.insert(sorted);
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, original) << "the same items";
    }
    EXPECT_EQ(original, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "the argument is unchanged";
    // Eight items have 40320 orders, so 50 shuffles should hardly ever repeat one. The limit of 40
    // leaves room for chance but catches a shuffle that restarts from the same seed.
    EXPECT_GT(orders.size(), 40u);
    EXPECT_TRUE(Tools::RandomSort(std::vector<int>{}).empty());
}

// The parts are read as UTC+8, so 08:00 on the first day is 0 and midnight is -28800. Halves go to
// the even second: 1.5 and 2.5 both give 2, 2.501 gives 3, and -0.5 gives 0.
TEST_F(ToolsCodecTest, TwinDatesReadUtcPlusEightAndDoNotWrapIn2038) {
    struct Case { int y, mo, d, h, mi, s, ms; int64_t expected; };
    const std::vector<Case> cases = {
        {1970, 1, 1, 8, 0, 0, 0, 0},           {1970, 1, 1, 8, 0, 1, 500, 2},   // 1.5 rounds to even 2
        {1970, 1, 1, 8, 0, 2, 500, 2},         {1970, 1, 1, 8, 0, 2, 501, 3},
        {1970, 1, 1, 7, 59, 59, 500, 0},       {1970, 1, 1, 0, 0, 0, 0, -28800},
        {2040, 1, 1, 8, 0, 0, 0, 2208988800},  // past 2^31
    };
    for (const auto& c : cases) {
        auto date = DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        ASSERT_TRUE(date);
        EXPECT_EQ(Kestrel::SDK::Tools::GetTimeStamp(*date), c.expected) << c.y << ' ' << c.h << ':' << c.s;
    }
    const char* saved = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv.
    const std::optional<std::string> savedTz = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    auto local = Kestrel::SDK::Tools::GetDateTime(3600);
    // The zone is restored before the next assertion, since a failed assertion leaves the test at
    // once and would pass the changed zone on to later tests.
    if (savedTz) setenv("TZ", savedTz->c_str(), 1);
    else unsetenv("TZ");
    tzset();
    ASSERT_TRUE(local);
    EXPECT_EQ(local->Hour(), 9) << "08:00 local at the epoch, plus an hour";
    EXPECT_EQ(Kestrel::SDK::Tools::GetDateTime(INT64_MAX), std::nullopt);
    const int64_t now = Kestrel::SDK::Tools::Timestamp();
    // The two clock readings are taken one after the other, so a small gap is allowed.
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(std::time(nullptr)), 2);
}

struct Nested {
    std::string name;
    std::vector<double> values;
    nlohmann::ordered_json extra;
};
// This pair is found by argument-dependent lookup, so both must stay in the namespace of Nested.
// They use ordered_json, which keeps the keys in the order written.
void to_json(nlohmann::ordered_json& j, const Nested& n) { j = {{"name", n.name}, {"values", n.values}, {"extra", n.extra}}; }
// Reading with at() throws when a key is absent, so a field lost on the way through XML cannot
// pass unnoticed.
void from_json(const nlohmann::ordered_json& j, Nested& n) {
    j.at("name").get_to(n.name);
    j.at("values").get_to(n.values);
    n.extra = j.at("extra");
}

TEST_F(ToolsCodecTest, DeepCopyGoesThroughXmlAndBack) {
    // The values are chosen to strain the format: markup characters and non-ASCII text in the
    // name, a very large number, and a boolean, a null and a mixed list in extra.
    Nested original{"<&\"名\">", {0.1, -2.5e300}, {{"flag", true}, {"none", nullptr}, {"list", {1, "2"}}, {"n", 7}}};
    Nested copy = Kestrel::SDK::Tools::DeepCopy(original);
    EXPECT_EQ(copy.name, original.name);
    EXPECT_EQ(copy.values, original.values) << "numbers keep every digit";
    EXPECT_EQ(copy.extra, original.extra) << "types and key order survive";
    EXPECT_NE(Kestrel::SDK::Tools::ToXml(original.extra).find("<r"), std::string::npos);
    // Refused in turn are empty text, an unknown type mark, a list where a plain value belongs, a
    // wrong root element and a broken literal inside a member.
    for (const char* bad : {"", "<r t=\"q\"/>", "<r t=\"v\">[1]</r>", "<x/>", "<r t=\"o\"><m k=\"a\" t=\"v\">tru</m></r>"})
        EXPECT_THROW(Kestrel::SDK::Tools::FromXml(bad), std::invalid_argument) << bad;
}

}  // namespace tools_codec
