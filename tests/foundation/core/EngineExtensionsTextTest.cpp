/*
 * Checks the text helpers of EngineExtensions (suffix, regex split, minutes and seconds), its list
 * shuffle and its JSON clone, then the shared builder of StringUtil and the bundle version. Most
 * tests are tables of input and result; the shuffle is judged by counting many runs, and the clone
 * uses two small types, one that survives the way through JSON and one that fails on the way back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/core/CurrentBundleVersion.h"
#include "foundation/core/EngineExtensions.h"
#include "foundation/core/StringUtil.h"
#include "tests/foundation/KestrelWorld.h"

namespace ee_text {

class EngineExtensionsTextTest : public testing_support::KestrelWorld {};

// The result starts one character after the start of the last match, whatever the separator's
// length: in "a::b" the match is at 1, so the text from 2 on is ":b". A separator that is empty or
// not found gives an empty text.
TEST_F(EngineExtensionsTextTest, LastSuffixIsWhatFollowsTheLastSeparator) {
    struct Case { const char* str; const char* value; const char* expected; };
    const std::vector<Case> cases = {
        {"a/b/c.png", "/", "c.png"}, {"a/b/c.png", "|", ""},     {"a/b/", "/", ""},
        {"c.png", ".", "png"},       {"", "/", ""},              {"a::b", "::", ":b"},  // one past the start
        {"abc", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EngineExtensions::GetLastSuffix(c.str, c.value), c.expected) << c.str << " / " << c.value;
}

// Empty pieces are kept, at the ends as well as between two neighbouring matches, so n matches
// give n + 1 pieces. A malformed pattern throws to the caller.
TEST_F(EngineExtensionsTextTest, SplitRegexSplitsAtEveryMatch) {
    struct Case { const char* target; const char* pattern; std::vector<std::string> expected; };
    const std::vector<Case> cases = {
        {"a1b22c", "[0-9]+", {"a", "b", "c"}},
        {"a,b,", ",", {"a", "b", ""}},
        {",a", ",", {"", "a"}},
        {"abc", "x", {"abc"}},
        {"", ",", {""}},
        {"a  b", "\\s", {"a", "", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(EngineExtensions::Split_Regex(c.target, c.pattern), c.expected) << c.target;
    EXPECT_THROW(EngineExtensions::Split_Regex("a", "[z"), std::regex_error);
}

// Minutes never turn into hours and may exceed two digits. 3 << 32 is 12884901888 seconds, which
// is 214748364 full minutes and 48 seconds.
TEST_F(EngineExtensionsTextTest, MinSecondPadsBothAndLetsMinutesGrow) {
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {65, "01:05"}, {0, "00:00"}, {3600, "60:00"}, {59, "00:59"}, {6000, "100:00"},
        {int64_t{3} << 32, "214748364:48"},  // beyond 32 bits: not cut
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(EngineExtensions::_ToMinSecond(seconds), text) << seconds;
}

TEST_F(EngineExtensionsTextTest, RandomSortListShufflesInPlaceUniformly) {
    // The pointer has a type because the element type is deduced from it. A null list is left
    // alone and counts as empty.
    std::vector<int>* none = nullptr;
    EngineExtensions::RandomSortList(none);
    EXPECT_TRUE(EngineExtensions::IsNullOrEmpty(none));
    std::vector<int> empty;
    EXPECT_TRUE(EngineExtensions::IsNullOrEmpty(&empty));

    // Each of the six orders of three items comes up about a sixth of the time; the naive
    // swap-with-any shuffle gives 4/27 to 5/27, outside these bounds.
    std::map<std::vector<int>, int> counts;
    // 27000 / 6 = 4500 expected for each order, with 4201 to 4799 accepted. The naive shuffle
    // would give about 4000 or 5000.
    const int runs = 27000;
    for (int i = 0; i < runs; ++i) {
        std::vector<int> list{1, 2, 3};
        EngineExtensions::RandomSortList(&list);
        ++counts[list];
    }
    // An order that never came up has no entry, so the loop below would not notice it.
    EXPECT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        EXPECT_GT(count, runs / 6 - 300);
        EXPECT_LT(count, runs / 6 + 300);
    }
    EXPECT_FALSE(EngineExtensions::IsNullOrEmpty(&counts.begin()->first));
}

// Its conversion functions stand in the same namespace because the JSON library finds them through
// the argument's type.
struct Record {
    std::string name;
    int count = 0;
    std::vector<int> items;
};
void to_json(nlohmann::ordered_json& j, const Record& r) { j = {{"name", r.name}, {"count", r.count}, {"items", r.items}}; }
void from_json(const nlohmann::ordered_json& j, Record& r) {
    j.at("name").get_to(r.name);
    j.at("count").get_to(r.count);
    j.at("items").get_to(r.items);
}
// Writes itself as the number 5, and reading then asks that number for a key, which throws. Only
// the second half of the clone fails.
struct Unreadable {};
void to_json(nlohmann::ordered_json& j, const Unreadable&) { j = 5; }
void from_json(const nlohmann::ordered_json& j, Unreadable&) { j.at("x"); }

TEST_F(EngineExtensionsTextTest, CloneObjCopiesThroughJsonAndLogsFailure) {
    Record original{"key", 3, {1, 2}};
    auto copy = EngineExtensions::CloneObj(original);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "key");
    EXPECT_EQ(copy->items, original.items);
    ExpectError("Clone 失败 ");
    // The exception doesn't reach the caller: the result is empty and the failure is logged.
    EXPECT_FALSE(EngineExtensions::CloneObj(Unreadable{}));
    EXPECT_TRUE(log().Contains("Clone 失败 ", engine::LogLevel::Error));
}

// Each call hands out the same string and empties it first, so text left in it is lost at the next
// call, even for a holder of an earlier reference.
TEST_F(EngineExtensionsTextTest, SharedBuildersAreEmptiedOnEachUse) {
    std::string& builder = Kestrel::Core::StringUtil::GetShareStringBuilder();
    builder += "SELECT";
    EXPECT_EQ(&Kestrel::Core::StringUtil::GetShareStringBuilder(), &builder);
    EXPECT_EQ(builder, "");
    EXPECT_EQ(Kestrel::Core::StringUtil::Concat("a", "b", "c"), "abc");
    EXPECT_EQ(Kestrel::Core::StringUtil::Concat("d", "", "e", "f"), "def");
    EXPECT_STREQ(CurrentBundleVersion::version, "1.9.15");
}

}  // namespace ee_text
