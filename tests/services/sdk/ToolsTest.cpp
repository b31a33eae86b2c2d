/*
 * Checks the text helpers of K_SDK::Tools against fixed tables: hashing, Base64, random letters,
 * the language test and the short time format. The tests are independent, and the fixture supplies
 * the captured log in which the hash test looks for its warning. Malformed Base64 must throw,
 * whereas an empty hash input only warns.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "services/sdk/Tools.h"
#include "tests/foundation/KestrelWorld.h"

using K_SDK::Tools;

namespace {

class ToolsTest : public testing_support::KestrelWorld {};

TEST_F(ToolsTest, Md5GivesThirtyTwoLowerCaseDigitsKeepingLeadingZeros) {
    EXPECT_EQ(Tools::md5("a"), "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(Tools::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Tools::md5("中文"), "a7bac2239fcdcb3a067903d8077c4a07") << "over the UTF-8 bytes";
    // Checked before the empty call, because the log keeps its messages and the warning would be
    // found afterwards either way.
    EXPECT_FALSE(log().Contains("需要 MD5 的字符串为空", engine::LogLevel::Warning));
    EXPECT_EQ(Tools::md5(""), "");
    EXPECT_TRUE(log().Contains("需要 MD5 的字符串为空", engine::LogLevel::Warning));
}

// One leftover byte gives two padding signs, two give one, and three give none. The text with a
// zero byte is built with an explicit length, as it would otherwise end at that byte.
TEST_F(ToolsTest, Base64RoundTripsAndRefusesMalformedText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"中", "5Lit"},
        {std::string("\0\xff", 2), "AP8="}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Tools::Base64Encode(plain), encoded);
        EXPECT_EQ(Tools::Base64Decode(encoded), plain);
    }
    EXPECT_EQ(Tools::Base64Decode("Zm9v\nYmFy"), "foobar") << "line breaks are skipped";
    // Refused are a length that is not a multiple of four, a character outside the alphabet, a
    // group too short for one byte, and padding before the end.
    for (const char* bad : {"Zm9", "Zm9v!A==", "Z===", "Zg==Zg=="})
        EXPECT_THROW(Tools::Base64Decode(bad), std::invalid_argument) << bad;
}

TEST_F(ToolsTest, RandomStringHasTheSizeAndCaseAskedFor) {
    const std::string lower = Tools::RandomString(24, true);
    const std::string upper = Tools::RandomString(24, false);
    ASSERT_EQ(lower.size(), 24u);
    ASSERT_EQ(upper.size(), 24u);
    for (char c : lower) EXPECT_TRUE(c >= 'a' && c <= 'z') << c;
    for (char c : upper) EXPECT_TRUE(c >= 'A' && c <= 'Z') << c;
    // With 24 letters, two equal results by chance are practically impossible, so equality would
    // mean a repeated seed.
    EXPECT_NE(Tools::RandomString(24, true), Tools::RandomString(24, true)) << "calls close together still differ";
    EXPECT_EQ(Tools::RandomString(0, true), "");
}

TEST_F(ToolsTest, IsChineseCoversTheThreeChineseLanguages) {
    const std::vector<std::pair<engine::SystemLanguage, bool>> cases = {
        {engine::SystemLanguage::Chinese, true},   {engine::SystemLanguage::ChineseSimplified, true},
        {engine::SystemLanguage::ChineseTraditional, true}, {engine::SystemLanguage::English, false},
        {engine::SystemLanguage::Japanese, false}, {engine::SystemLanguage::Unknown, false}};
    for (const auto& [language, chinese] : cases) {
        // The language is changed between calls, so the answer must follow the current setting and
        // cannot be kept from the first call.
        engine::Application::SetSystemLanguage(language);
        EXPECT_EQ(Tools::IsChinese(), chinese) << static_cast<int>(language);
    }
}

struct FormatCase {
    int value;
    bool hms;
    const char* expected;
};

// The flag matters only below one hour: 65 gives "01:05" without it and "00:01:05" with it. From
// 3600 on both give an unpadded hour. Hours do not roll over into days, so 90000 is "25:00:00",
// and a negative value shows as zero.
TEST_F(ToolsTest, FormatTime1ShowsMinutesWheneverHoursShow) {
    const std::vector<FormatCase> cases = {
        {65, false, "01:05"},      {5, false, "00:05"},       {3661, false, "1:01:01"}, {60, false, "01:00"},
        {3600, false, "1:00:00"},  {3601, false, "1:00:01"},  {90000, false, "25:00:00"},
        {0, false, "00:00"},       {-3, false, "00:00"},      {65, true, "00:01:05"},   {5, true, "00:00:05"},
        {3600, true, "1:00:00"},   {0, true, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Tools::FormatTime1(c.value, c.hms), c.expected) << c.value << ' ' << c.hms;
}

}  // namespace
