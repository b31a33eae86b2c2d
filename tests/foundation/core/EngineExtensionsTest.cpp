/*
 * Checks the EngineExtensions helpers for breadth-first name search, number parsing, durations and
 * random values, plus the integer colour of Tools. The parsers run through tables of text and
 * expected value, with a default that no valid row yields, so a fallback can't be mistaken for a
 * parsed number. Random results are checked by the set of values seen, not by a fixed sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/core/EngineExtensions.h"
#include "foundation/core/Tools.h"
#include "tests/foundation/KestrelWorld.h"

using engine::GameObject;

namespace {

class EngineExtensionsTest : public testing_support::KestrelWorld {};

TEST_F(EngineExtensionsTest, FindChildByNameIsBreadthFirstFromTheStartNode) {
    // Root -> A -> Deep -> Text(deep) ; Root -> B -> Text(shallow)  — the shallower match wins even
    // though its branch comes later.
    auto* root = GameObject::Create("Text");
    auto* a = GameObject::Create("A", root);
    auto* deep = GameObject::Create("Deep", a);
    auto* deepText = GameObject::Create("Text", deep);
    auto* b = GameObject::Create("B", root);
    auto* shallowText = GameObject::Create("Text", b);
    auto* hidden = GameObject::Create("AgeTip", b);
    hidden->SetActive(false);

    EXPECT_EQ(EngineExtensions::FindChild_ByName(root, "Text"), root) << "the start node is tested first";
    // Started at A, the search sees that branch alone and can't reach the shallower match under B.
    EXPECT_EQ(EngineExtensions::FindChild_ByName(a, "Text"), deepText);
    // Renamed so that the start node no longer matches and the search has to go down: "Text" under
    // B is at level 2, the one under Deep at level 3.
    root->SetName("Root");
    EXPECT_EQ(EngineExtensions::FindChild_ByName(root, "Text"), shallowText);
    EXPECT_EQ(EngineExtensions::FindChild_ByName(root, "AgeTip"), hidden) << "inactive nodes are searched";
    EXPECT_EQ(EngineExtensions::FindChild_ByName(root, "text"), nullptr) << "names compare exactly";
    EXPECT_EQ(EngineExtensions::FindChild_ByName(static_cast<GameObject*>(nullptr), "Text"), nullptr);
}

// Shared by the ToInt and ToLong tables, hence the 64-bit result.
struct IntCase {
    const char* text;
    int64_t expected;  // with a default of -1
};

// Digits after one point are cut, not rounded, so "-3.7" gives -3. The whole part must exist and
// fit 32 bits: ".5" and "2147483648" give the default, as do a second point and an exponent.
// Blanks around the number are allowed, but not between sign and digits.
TEST_F(EngineExtensionsTest, ToIntReadsTheWholePartAndFallsBackToTheDefault) {
    const std::vector<IntCase> cases = {
        {"3.7", 3},     {"-3.7", -3},   {"1.2.3", -1},          {"", -1},          {" 12 ", 12},
        {"+5", 5},      {"12.", 12},    {".5", -1},             {"abc", -1},       {"1e3", -1},
        {"2147483647", 2147483647},     {"2147483648", -1},     {"-2147483648", -2147483648LL},
        {"- 5", -1},    {"+-5", -1},    {"\t7\n", 7},           {"0x10", -1},
    };
    // The text is printed in quotes so that blanks in a failing row can be seen.
    for (const auto& c : cases) EXPECT_EQ(EngineExtensions::ToInt(c.text, -1), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(EngineExtensions::ToInt("x"), 0) << "default of 0";
}

// Here "3.7" is no number at all and gives the default, where ToInt would give 3. The second row
// is one above the largest 64-bit value.
TEST_F(EngineExtensionsTest, ToLongParsesSixtyFourBitsWithoutThePointRule) {
    const std::vector<IntCase> cases = {
        {"9223372036854775807", INT64_MAX}, {"9223372036854775808", -1}, {" -42 ", -42},
        {"3.7", -1},                        {"", -1},                    {"100", 100},
    };
    for (const auto& c : cases) EXPECT_EQ(EngineExtensions::ToLong(c.text, -1), c.expected) << '"' << c.text << '"';
}

struct FloatCase {
    const char* text;
    float expected;  // with a default of -99
};

// Commas before the point are dropped wherever they stand, so "1,5" is 15, but one after the point
// makes the text invalid. Brackets or a trailing minus make the value negative. The currency sign
// is split from the 7 because the hex escape would otherwise take in that digit.
TEST_F(EngineExtensionsTest, ToFloatTakesEveryNumberStyleOfTheInvariantCulture) {
    const std::vector<FloatCase> cases = {
        {"1.5", 1.5f},          {" -2.25 ", -2.25f},  {"1,234.5", 1234.5f}, {"(3)", -3.f},
        {"5-", -5.f},           {"+.5", 0.5f},        {"1e3", 1000.f},      {"2.5E-1", 0.25f},
        {"\xC2\xA4" "7", 7.f},  {"", -99.f},          {"1,5", 15.f},        {"abc", -99.f},
        {"1.2.3", -99.f},       {"--1", -99.f},       {"1e", -99.f},        {".", -99.f},
        {"1.5,0", -99.f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(EngineExtensions::ToFloat(c.text, -99.f), c.expected) << '"' << c.text << '"';
    EXPECT_TRUE(std::isinf(EngineExtensions::ToFloat("-Infinity")));
    // Tested apart from the table because NaN is not equal even to itself.
    EXPECT_TRUE(std::isnan(EngineExtensions::ToFloat("NaN")));
}

// 90061 is 86400 + 3600 + 60 + 1; the day and hour are shown, the minute and second dropped. Under
// a minute, negative values included, only seconds remain.
TEST_F(EngineExtensionsTest, DayHourMinShowsTheTwoLargestUnits) {
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {90061, "1天1时"}, {3661, "1时1分"}, {61, "1分1秒"}, {59, "59秒"}, {0, "0秒"}, {-5, "-5秒"},
        {86400LL * 30000, "30000天0时"},  // beyond 32 bits: no wrap to a negative count
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(EngineExtensions::_ToDayHourMin(seconds), text) << seconds;
}

// Both bounds can be drawn, and they may come in reverse order, as in {7, 4}. With at most four
// values in a range, 400 draws miss one of them with a chance far too small to matter.
TEST_F(EngineExtensionsTest, RandomValueStaysWithinBothBounds) {
    const std::vector<std::pair<int64_t, int64_t>> ranges = {{1, 3}, {-3, -1}, {5, 5}, {7, 4}};
    for (const auto& [a, b] : ranges) {
        std::set<int64_t> seen;
        for (int i = 0; i < 400; ++i) seen.insert(EngineExtensions::ToRandomValue(std::vector<int64_t>{a, b}));
        std::set<int64_t> all;
        for (int64_t v = std::min(a, b); v <= std::max(a, b); ++v) all.insert(v);
        EXPECT_EQ(seen, all) << a << ".." << b;
    }
    // 2^40 + 1 needs 41 significant bits and a float holds 24, so a detour through float would
    // lose the 1.
    const int64_t big = (int64_t{1} << 40) + 1;
    EXPECT_EQ(EngineExtensions::ToRandomValue(std::vector<int64_t>{big, big}), big) << "no float rounding";
    const int64_t fromText = EngineExtensions::ToRandomValue(std::vector<std::string>{"10", "11"});
    EXPECT_TRUE(fromText == 10 || fromText == 11);
}

// Three items are refused just like none, and each call logs for itself, which makes two errors.
TEST_F(EngineExtensionsTest, RandomValueOfAnythingButTwoItemsLogsAndGivesZero) {
    ExpectError("==数组长度不够或者为空");
    EXPECT_EQ(EngineExtensions::ToRandomValue(std::vector<int64_t>{}), 0);
    EXPECT_EQ(EngineExtensions::ToRandomValue(std::vector<int64_t>{1, 2, 3}), 0);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 2u);
}

TEST_F(EngineExtensionsTest, IntegerColourDividesEachChannel) {
    EXPECT_EQ(Kestrel::SDK::Tools::GetColor(255, 0, 51, 255), engine::Color(1.f, 0.f, 0.2f, 1.f));
}

}  // namespace
