/*
 * Checks JSON writing and reading with one struct, Sample, whose to_json and from_json are found
 * through its type. Written text is compared exactly, so member order and spacing are part of what
 * is fixed here. A failed read gives an empty result and a log line, while a failed write throws.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/core/JsonUtil.h"
#include "foundation/core/Log.h"
#include "tests/foundation/KestrelWorld.h"

using engine::LogLevel;
using Kestrel::Core::JsonUtil;

namespace {

struct Sample {
    std::optional<std::string> name;
    // Not zero, so a count left at its default can be told from one that was reset.
    int count = 7;
    std::vector<std::string> tags;
};

void to_json(JsonUtil::Json& j, const Sample& s) {
    j = JsonUtil::Json::object();
    // The order of these assignments is the order of the members in the output.
    j["name"] = JsonUtil::Nullable(s.name);
    j["count"] = s.count;
    j["tags"] = s.tags;
}

void from_json(const JsonUtil::Json& j, Sample& s) {
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "name", s.name);
    JsonUtil::Read(j, "count", s.count);
    JsonUtil::Read(j, "tags", s.tags);
}

class JsonUtilTest : public testing_support::KestrelWorld {};

TEST_F(JsonUtilTest, WritesMembersInOrderWithNullsCompactUnlessPretty) {
    Sample s;
    EXPECT_EQ(JsonUtil::ToJson(s), R"({"name":null,"count":7,"tags":[]})");
    s.name = "名字";
    s.tags = {"b", "a"};
    EXPECT_EQ(JsonUtil::ToJson(s), R"({"name":"名字","count":7,"tags":["b","a"]})");
    EXPECT_NE(JsonUtil::ToJson(s, true).find('\n'), std::string::npos);
    EXPECT_EQ(JsonUtil::ToJson(s, true, "", true), JsonUtil::ToJson(s));

    // A map comes out in insertion order, not sorted.
    JsonUtil::Json map = JsonUtil::Json::object();
    map["z"] = 1;
    map["a"] = "t";
    EXPECT_EQ(JsonUtil::ToJson(map), R"({"z":1,"a":"t"})");
}

TEST_F(JsonUtilTest, NullObjectAndWriterFailure) {
    const Sample* none = nullptr;
    EXPECT_EQ(JsonUtil::ToJson(none), "");
    EXPECT_EQ(JsonUtil::ToJson(nullptr), "");
    EXPECT_TRUE(log().Contains("--------JsonUtil.ToJson object is NULL--------", LogLevel::Warning));

    Sample bad;
    // These two bytes occur in no valid UTF-8 text, so the writer has to fail.
    bad.name = std::string("\xFF\xFE");
    try {
        JsonUtil::ToJson(bad, false, "user");
        FAIL() << "invalid UTF-8 must not be written";
    } catch (const std::runtime_error& e) {
        // Finding the text at position 0 makes this a prefix check; what follows the prefix is
        // left open.
        EXPECT_EQ(std::string(e.what()).rfind("[user]--对象转成json字符串 异常--", 0), 0u) << e.what();
    }
}

TEST_F(JsonUtilTest, ReadKeepsDefaultsIgnoresUnknownAndFailsSoftly) {
    auto s = JsonUtil::FromJson<Sample>(R"({"count":3,"extra":{"x":1}})");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->name);
    EXPECT_EQ(s->count, 3);

    s = JsonUtil::FromJson<Sample>(R"({"name":"n"})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "n");
    EXPECT_EQ(s->count, 7);

    EXPECT_FALSE(JsonUtil::FromJson<Sample>(""));
    EXPECT_TRUE(log().Contains("--------JsonUtil.FormJson json string is NULL--------", LogLevel::Warning));

    Log::SetForceOpenLog(true);  // the parse failure is an info line
    // Four ways to fail: text cut short, a string where a number belongs, an array instead of an
    // object, and extra text after a complete value. Clearing the log in each round keeps an
    // earlier line from satisfying the check.
    for (const char* text : {"{\"count\":", "{\"count\":\"3\"}", "[1,2]", "{\"Count\":1} trailing"}) {
        log().Clear();
        EXPECT_FALSE(JsonUtil::FromJson<Sample>(text, "f.json")) << text;
        EXPECT_TRUE(log().Contains("f.json-----json字符串序列化为对象 异常-----", LogLevel::Info)) << text;
    }
}

}  // namespace
