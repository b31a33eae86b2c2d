/*
 * Checks an insertion-ordered dictionary and the wrappers that carry dictionaries and lists
 * through JSON. Maps are written as two parallel arrays, keys and values, and lists as a single
 * target array, in both cases in stored order. Each wrapper type is run beside its Serialization
 * counterpart on the same data, so the two must stay interchangeable in what they write and
 * accept. Because the expected text is compared whole, a change of member name, order or spacing
 * breaks these tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/core/JsonUtil.h"
#include "foundation/storage/Serialization.h"
#include "foundation/storage/SerializationDictionary.h"
#include "foundation/storage/SerializationList.h"

using Json = nlohmann::ordered_json;
using Dict = OrderedDictionary<std::string, std::string>;
using MapWrapper = SerializationDictionary<std::string, std::string>;
using MapTwin = Serialization<std::string, std::string>;

namespace {

// Inserts in list order, and since Set replaces, a repeated key would keep its first place with
// its last value.
Dict Make(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    Dict d;
    for (auto& [k, v] : pairs) d.Set(k, v);
    return d;
}

TEST(OrderedDictionary, ReplaceKeepsPlaceNewKeysAppend) {
    Dict d = Make({{"Mission0", "1"}, {"Gold", "5"}, {"Language", "2"}});
    // Gold exists, so only its value changes and it stays second, while AdCount is new and goes to
    // the end.
    d.Set("Gold", "6");
    d.Set("AdCount", "1");
    EXPECT_EQ(d, Make({{"Mission0", "1"}, {"Gold", "6"}, {"Language", "2"}, {"AdCount", "1"}}));
    EXPECT_FALSE(d.TryAdd("Gold", "7"));
    EXPECT_TRUE(d.Remove("Mission0"));
    EXPECT_EQ(*d.Find("AdCount"), "1");
    // Removing the first entry moves the others forward, so lookup and replacement must still
    // reach the right entries afterwards.
    d.Set("Gold", "8");
    EXPECT_EQ(d, Make({{"Gold", "8"}, {"Language", "2"}, {"AdCount", "1"}}));
}

TEST(SerializationWrappers, WriteTheirShapesCompactInOrder) {
    Dict d = Make({{"Mission0", "1"}, {"Gold", "5"}});
    const char* dictText = R"({"keys":["Mission0","Gold"],"values":["1","5"]})";
    EXPECT_EQ(Json(SerializationDictionary<std::string, std::string>(d)).dump(), dictText);
    EXPECT_EQ(Json(Serialization<std::string, std::string>(d)).dump(), dictText);
    EXPECT_EQ(Json(SerializationDictionary<std::string, std::string>()).dump(), R"({"keys":[],"values":[]})");

    std::vector<std::string> bag{"M1Broom", "M1Knife", "M1Knife"};
    const char* listText = R"({"target":["M1Broom","M1Knife","M1Knife"]})";
    EXPECT_EQ(Json(SerializationList<std::string>(bag)).dump(), listText);
    EXPECT_EQ(Json(Serialization<std::string>(bag)).dump(), listText);
    EXPECT_EQ(Json(SerializationList<std::string>()).dump(), R"({"target":[]})");

    // The arrays are public fields filled from the dictionary by the hook, so they are read only
    // after it has run.
    SerializationDictionary<std::string, std::string> hooked(d);
    hooked.OnBeforeSerialize();
    EXPECT_EQ(hooked.keys, (std::vector<std::string>{"Mission0", "Gold"}));
    EXPECT_EQ(hooked.values, (std::vector<std::string>{"1", "5"}));
}

TEST(SerializationWrappers, MapReadPairsTheShorterLengthAndRefusesRepeats) {
    // Pairing stops at the shorter array: three keys with two values give two entries, and a
    // missing array counts as empty. A repeated key, a non-string element or a wrong container
    // makes the read throw.
    struct Case {
        const char* text;
        bool ok;
        Dict expected;
    } cases[] = {
        {R"({"keys":["a","b","c"],"values":["1","2"]})", true, Make({{"a", "1"}, {"b", "2"}})},
        {R"({"keys":["b","a"],"values":["2","1","0"]})", true, Make({{"b", "2"}, {"a", "1"}})},
        {R"({"keys":["a","b"]})", true, {}},
        {R"({})", true, {}},
        {R"({"keys":["a","a"],"values":["1","2"]})", false, {}},
        {R"({"keys":["a"],"values":[1]})", false, {}},
        {R"({"keys":"a","values":[]})", false, {}},
        {R"(["a"])", false, {}},
    };
    for (const auto& c : cases) {
        Json j = Json::parse(c.text);
        if (!c.ok) {
            EXPECT_ANY_THROW((j.get<MapWrapper>())) << c.text;
            EXPECT_ANY_THROW((j.get<MapTwin>())) << c.text;
            continue;
        }
        EXPECT_EQ(j.get<MapWrapper>().ToDictionary(), c.expected) << c.text;
        EXPECT_EQ(j.get<MapTwin>().ToDictionary(), c.expected) << c.text;
    }
}

TEST(SerializationWrappers, ListReadKeepsOrderAndDuplicates) {
    // The repeated x must survive, unlike a repeated key in a map.
    Json j = Json::parse(R"({"target":["x","y","x"]})");
    std::vector<std::string> expected{"x", "y", "x"};
    EXPECT_EQ(j.get<SerializationList<std::string>>().ToList(), expected);
    EXPECT_EQ(j.get<Serialization<std::string>>().ToList(), expected);
    EXPECT_TRUE(Json::parse("{}").get<SerializationList<std::string>>().ToList().empty());
    EXPECT_ANY_THROW(Json::parse(R"({"target":[1]})").get<SerializationList<std::string>>());
}

}  // namespace
