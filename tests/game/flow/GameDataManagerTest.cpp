/*
 * Drives the game's save and table functions with real files in the test's data folder, or with
 * table text passed straight in, and compares the results with golden files or literals. A save
 * call changes the dictionary or list in memory and then writes the file whole; ReadSettings and
 * GetMissionDatas go the other way and refill that memory from disk. The dictionaries, the bag
 * list and the current file names are static and shared, so a test loads a chapter before it saves
 * flags or items to it. File writes can still be waiting when a save call returns, so
 * FlushFileWrites comes before a direct std::filesystem check or removal.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileIO.h"
#include "engine/core/GameObject.h"
#include "game/flow/FileManager.h"
#include "game/flow/GameDataManager.h"
#include "game/windows/Window_Start.h"
#include "game/ui/UIRoot.h"
#include "tests/foundation/KestrelWorld.h"

using engine::LogLevel;
using GDM = GameDataManager;
using Dict = GameDataManager::Dictionary;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// The UTF-8 byte order mark. Saved files start with it, ToText leaves it out, and readers take a
// file with or without it.
const std::string kBom = "\xEF\xBB\xBF";

// The order of the pairs matters: keys are written to the file in the order they were first set.
Dict Make(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    Dict d;
    for (auto& [k, v] : pairs) d.Set(k, v);
    return d;
}

// Records floating messages in place of the real overlay.
class FakeRoot : public UIRoot {
public:
    // Texts in the order they were shown. The table tests clear it before each case, so one entry
    // means the player was told once.
    std::vector<std::string> shown;
    void ShowFloatingText(const std::string& text, bool) override { shown.push_back(text); }
};

// Puts a recording UIRoot in place before each test, so the message a damaged save shows the
// player can be compared as plain text.
class SaveData : public testing_support::KestrelWorld {
protected:
    void SetUp() override {
        KestrelWorld::SetUp();
        // The recorder hangs on its own game object, and the fixture keeps a plain pointer to it
        // which it never deletes.
        root = engine::GameObject::Create("UIRoot")->AddComponent<FakeRoot>();
        *UIRoot::Instance = root;
    }
    // Expected bytes live beside the test sources and are found through a path set at build time.
    // A golden file that can't be read fails the test by name and gives "", so the comparison
    // after it still runs instead of throwing.
    static std::string Golden(const std::string& name) {
        auto bytes = engine::ReadFile((fs::path(KESTREL_TEST_SOURCE_DIR) / "tests/game/flow/saves" / name).string());
        EXPECT_TRUE(bytes) << name;
        return bytes.value_or("");
    }
    // No file gives an empty optional, which is unequal to any text, even "". A save that was
    // never written therefore can't pass for an empty one.
    std::optional<std::string> OnDisk(const std::string& name) const { return engine::ReadFile(dataDir() + "/" + name); }
    // Written behind the writer's back: what it holds lands first.
    void Put(const std::string& name, const std::string& bytes) const {
        // Without the flush, a save still waiting could land later and replace the bytes put here.
        engine::FlushFileWrites();
        std::ofstream(dataDir() + "/" + name, std::ios::binary) << bytes;
    }
    FakeRoot* root = nullptr;
};

// Changing a value must keep its key where it was first written: Gold going from 5 to 4 and
// Language from 2 to 3 stay in place, while the new key Mission1 goes to the end.
TEST_F(SaveData, FirstStartThenEditsKeepKeyPositions) {
    GDM::ReadSettings();
    EXPECT_TRUE(GDM::m_SettingDic->Empty());
    // The first-start writes, in the order start-up makes them.
    GDM::SaveSetting("Mission0", "1");
    GDM::SetLanguage(2);
    GDM::SaveSetting("InstallTime", "1735300000");
    GDM::SaveSetting("SaveInstallTime", "1");
    GDM::SetGold(5);
    EXPECT_EQ(OnDisk("Setting"), Golden("Setting.first-start"));

    GDM::SetGold(4);
    GDM::SaveSetting("Mission1", "1");
    GDM::SetLanguage(3);
    EXPECT_EQ(OnDisk("Setting"), Golden("Setting.after-edits"));

    // A copy, because ReadSettings refills the very dictionary it is compared with. Equality shows
    // that the file alone carries the whole state.
    Dict inMemory = *GDM::m_SettingDic;
    GDM::ReadSettings();
    EXPECT_EQ(*GDM::m_SettingDic, inMemory);
    EXPECT_EQ(GDM::Gold(), 4);
}

// Index 0 stands for the files Mission1 and Mission1Bag. With neither on disk, loading the chapter
// leaves both the flags and the bag empty.
TEST_F(SaveData, ChapterFlagsAndBagAreRewrittenWhole) {
    GDM::GetMissionDatas(0);
    EXPECT_TRUE(GDM::m_MissionDic->Empty());
    EXPECT_TRUE(GDM::m_BagData->empty());
    // SaveOperationData stores its flag as "1"; SaveMissionData takes the value from the caller.
    // Both go into the same dictionary and file.
    GDM::SaveOperationData("Pop1BedDown");
    GDM::SaveOperationData("SetM1Broom");
    GDM::SaveMissionData("WatchChat1", "1");
    EXPECT_EQ(OnDisk("Mission1"), Golden("Mission1"));
    // Setting a flag that is already set still rewrites the file, with the same bytes.
    engine::FlushFileWrites();
    // With the file gone, a save that skipped an unchanged flag would leave nothing to compare, so
    // this shows that the write really happens.
    fs::remove(dataDir() + "/Mission1");
    GDM::SaveOperationData("Pop1BedDown");
    EXPECT_EQ(OnDisk("Mission1"), Golden("Mission1"));

    // The bag may hold the same item twice, and using an item removes its first copy only: Knife,
    // Broom, Knife becomes Broom, Knife.
    for (auto item : {"M1Knife", "M1Broom", "M1Knife"}) GDM::SaveGetBagData(item);
    GDM::SaveUseBagData("M1Knife");
    EXPECT_EQ(*GDM::m_BagData, (std::vector<std::string>{"M1Broom", "M1Knife"}));
    EXPECT_EQ(OnDisk("Mission1Bag"), Golden("Mission1Bag"));
    engine::FlushFileWrites();
    fs::remove(dataDir() + "/Mission1Bag");
    // Using an item that isn't held leaves the list alone but still writes the file, which was
    // removed just above.
    GDM::SaveUseBagData("NotHeld");
    EXPECT_EQ(OnDisk("Mission1Bag"), Golden("Mission1Bag"));

    // Loading another chapter drops the first one's flags and bag from memory. Going back to index
    // 0 has to find them on disk again, with the two items left in the bag.
    GDM::GetMissionDatas(1);
    EXPECT_TRUE(GDM::m_MissionDic->Empty());
    GDM::GetMissionDatas(0);
    EXPECT_TRUE(GDM::GetOpreationData("WatchChat1"));
    EXPECT_EQ(GDM::m_BagData->size(), 2u);
}

// The file number is the index plus one, so index 2 reads Mission3 and Mission3Bag.
TEST_F(SaveData, FileNamesFollowTheIndexAndClearingLeavesMemory) {
    Put("Mission3", R"({"keys":["a"],"values":["1"]})");
    Put("Mission3Bag", R"({"target":["x"]})");
    GDM::GetMissionDatas(2);
    EXPECT_EQ(*GDM::m_MissionFileName, "Mission3");
    EXPECT_EQ(*GDM::m_BagFileName, "Mission3Bag");
    EXPECT_TRUE(GDM::GetOpreationData("a"));
    EXPECT_EQ(*GDM::m_BagData, std::vector<std::string>{"x"});

    // Clearing deletes the chapter's two files but not what is loaded: flag "a" still reads as set
    // until another load replaces the dictionary.
    GDM::ClearMissionDatas(2);
    engine::FlushFileWrites();
    EXPECT_FALSE(fs::exists(dataDir() + "/Mission3"));
    EXPECT_FALSE(fs::exists(dataDir() + "/Mission3Bag"));
    EXPECT_TRUE(GDM::GetOpreationData("a"));

    ExpectError("no chapter with index 5");
    // An index past the last chapter is refused with an error before the file names change, so
    // they still point at the chapter loaded before it.
    GDM::GetMissionDatas(5);
    EXPECT_EQ(*GDM::m_MissionFileName, "Mission3");
}

// One save file and what reading it must give. A damaged file reads as empty, logs and shows its
// message, and is kept under a .damaged-1 name; an undamaged one does none of the last three.
struct FileCase {
    const char* name;
    // Kept apart from "", which puts an empty file on disk. Both read as an empty save without an
    // error.
    std::optional<std::string> bytes;  // none: no file
    bool damaged;
    Dict dict;                      // expected for the dictionary files
    std::vector<std::string> list;  // expected for the bag file
};

// Shared by the settings and the chapter flags, which have the same format. Lists of unequal
// length are paired up to the shorter one: keys a, b, c with values 1, 2 give a=1 and b=2, and c
// is dropped without an error. A repeated key, though, condemns the whole file.
const FileCase kFileCases[] = {
    {"with bom", kBom + R"({"keys":["b","a"],"values":["2","1"]})", false, Make({{"b", "2"}, {"a", "1"}}), {}},
    {"without bom", R"({"keys":["b","a"],"values":["2","1"]})", false, Make({{"b", "2"}, {"a", "1"}}), {}},
    {"empty", "", false, {}, {}},
    {"bom only", kBom, false, {}, {}},
    {"missing", std::nullopt, false, {}, {}},
    {"garbage", kBom + "{\"keys\":[\"a\"", true, {}, {}},
    {"keys longer than values", R"({"keys":["a","b","c"],"values":["1","2"]})", false, Make({{"a", "1"}, {"b", "2"}}), {}},
    {"repeated key", R"({"keys":["a","a"],"values":["1","2"]})", true, {}, {}},
    {"number value", R"({"keys":["a"],"values":[1]})", true, {}, {}},
    // Valid JSON of another shape would read as empty and be overwritten by the next save.
    {"keys without values", R"({"keys":["a"]})", true, {}, {}},
    {"no members", "{}", true, {}, {}},
    {"a list", R"(["a"])", true, {}, {}},
    {"keys not a list", R"({"keys":"a","values":["1"]})", true, {}, {}},
};

// Runs the table above once for Setting and once for Mission1, starting from an empty folder in
// each case.
TEST_F(SaveData, DictionaryFilesReadOrTakeTheirErrorPath) {
    // The lambdas capture nothing, so they convert to plain function pointers. The dictionary is
    // fetched through a call after the read, not held from before it.
    struct Target {
        const char* file;
        const char* message;
        void (*read)();
        const Dict& (*dict)();
    } targets[] = {
        {"Setting", "设置存档损坏！", [] { GDM::ReadSettings(); }, [] () -> const Dict& { return *GDM::m_SettingDic; }},
        {"Mission1", "关卡存档损坏！", [] { GDM::GetMissionDatas(0); }, [] () -> const Dict& { return *GDM::m_MissionDic; }},
    };
    ExpectError("设置存档损坏！");
    ExpectError("关卡存档损坏！");
    for (const auto& t : targets) {
        for (const auto& c : kFileCases) {
            SCOPED_TRACE(std::string(t.file) + ": " + c.name);
            // Waiting writes from the case before must land before the folder is wiped, or they
            // could bring a file back into the new case.
            engine::FlushFileWrites();
            // This also takes away the last case's .damaged-1, so each damaged case can look for
            // that same name.
            fs::remove_all(dataDir());
            fs::create_directories(dataDir());
            if (c.bytes) Put(t.file, *c.bytes);
            root->shown.clear();
            log().Clear();

            t.read();
            // Damage yields an empty dictionary, never the part that could be read: the garbage
            // case breaks off after key "a", and "a" must not turn up.
            EXPECT_EQ(t.dict(), c.damaged ? Dict{} : c.dict);
            EXPECT_EQ(log().ContainsAny(t.message), c.damaged);
            EXPECT_EQ(root->shown, c.damaged ? std::vector<std::string>{t.message} : std::vector<std::string>{});
            if (!c.damaged) continue;
            // The kept copy holds the original bytes exactly, with a mark only if the file had
            // one.
            EXPECT_EQ(OnDisk(std::string(t.file) + ".damaged-1"), c.bytes);
            // The next write makes a fresh file and leaves the kept copy alone.
            if (std::string(t.file) == "Setting") GDM::SaveSetting("Mission0", "1");
            else GDM::SaveOperationData("Mission0");
            EXPECT_EQ(OnDisk(t.file), kBom + R"({"keys":["Mission0"],"values":["1"]})");
            EXPECT_EQ(OnDisk(std::string(t.file) + ".damaged-1"), c.bytes);
        }
    }
}

// The same rules for the bag, whose format is one list named "target". Repeated items are legal
// here, unlike repeated keys in a dictionary file.
TEST_F(SaveData, BagFileReadsOrTakesItsErrorPath) {
    const FileCase cases[] = {
        {"with bom", kBom + R"({"target":["M1Knife","M1Broom","M1Knife"]})", false, {}, {"M1Knife", "M1Broom", "M1Knife"}},
        {"without bom", R"({"target":["a"]})", false, {}, {"a"}},
        {"no member", "{}", true, {}, {}},
        {"empty", "", false, {}, {}},
        {"missing", std::nullopt, false, {}, {}},
        {"garbage", "{\"target\":[", true, {}, {}},
        {"not a list", R"({"target":"a"})", true, {}, {}},
        {"array", R"(["a"])", true, {}, {}},
    };
    ExpectError("道具存档信息损坏！");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::FlushFileWrites();
        fs::remove_all(dataDir());
        fs::create_directories(dataDir());
        if (c.bytes) Put("Mission2Bag", *c.bytes);
        // A good chapter file sits beside the bag in each case, to show that a damaged bag doesn't
        // cost the player the chapter's flags.
        Put("Mission2", R"({"keys":["f"],"values":["1"]})");
        root->shown.clear();
        log().Clear();

        GDM::GetMissionDatas(1);
        EXPECT_EQ(*GDM::m_BagData, c.list);
        EXPECT_TRUE(GDM::GetOpreationData("f"));  // the chapter file still loads
        EXPECT_EQ(log().ContainsAny("道具存档信息损坏！"), c.damaged);
        EXPECT_EQ(root->shown, c.damaged ? std::vector<std::string>{"道具存档信息损坏！"} : std::vector<std::string>{});
        if (c.damaged) {
            EXPECT_EQ(OnDisk("Mission2Bag.damaged-1"), c.bytes);
        }
    }
}

// A flag is set only when its text is exactly "1"; "12" and "True" are not. A number counts only
// if the whole text parses, so "x12" and " 12" give the default, and "0.125" is a float but not an
// int.
TEST_F(SaveData, FlagsAndStoredNumbers) {
    GDM::GetMissionDatas(0);
    *GDM::m_MissionDic = Make({{"one", "1"}, {"zero", "0"}, {"empty", ""}, {"true", "True"}, {"n", "12"}, {"f", "0.125"},
                             {"neg", "-3"}, {"text", "x12"}, {"spaced", " 12"}});
    // The default -9 matches none of the stored numbers, so seeing it means the text was refused
    // or the key is absent.
    struct {
        const char* key;
        bool flag;
        int asInt;
        float asFloat;
    } cases[] = {
        {"one", true, 1, 1.f},    {"zero", false, 0, 0.f},   {"empty", false, -9, -9.f}, {"true", false, -9, -9.f},
        {"n", false, 12, 12.f},   {"f", false, -9, 0.125f},  {"neg", false, -3, -3.f},   {"text", false, -9, -9.f},
        {"spaced", false, -9, -9.f}, {"absent", false, -9, -9.f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GDM::GetOpreationData(c.key), c.flag) << c.key;
        // The type of the default picks the form: -9 reads an int, -9.f on the next line reads a
        // float.
        EXPECT_EQ(GDM::GetMissionData(c.key, -9), c.asInt) << c.key;
        EXPECT_EQ(GDM::GetMissionData(c.key, -9.f), c.asFloat) << c.key;
    }
    GDM::SaveMissionData("later", "1");
    EXPECT_TRUE(GDM::GetOpreationData("later"));
    // ChapterIndex counts from one, unlike the index given to GetMissionDatas: loading 0 gives 1.
    EXPECT_EQ(GDM::ChapterIndex(), 1);
}

// GetSetttingData with a bool default asks whether the stored text is non-empty, while IsAppraise
// asks whether it is "True". A stored "False" is therefore true to the first and false to the
// second, and swapping one for the other changes the result.
TEST_F(SaveData, TheTwoTruthTestsDisagreeOnZeroAndFalse) {
    struct {
        const char* value;  // nullptr: absent
        bool nonEmpty;
        bool isTrue;
    } cases[] = {{"0", true, false}, {"False", true, false}, {"True", true, true}, {"", false, false}, {nullptr, false, false}};
    for (const auto& c : cases) {
        GDM::m_SettingDic->Clear();
        if (c.value) GDM::m_SettingDic->Set("Appraise", c.value);
        EXPECT_EQ(GDM::GetSetttingData("Appraise", false), c.nonEmpty) << (c.value ? c.value : "absent");
        EXPECT_EQ(GDM::IsAppraise(), c.isTrue) << (c.value ? c.value : "absent");
    }
    GDM::m_SettingDic->Clear();
    // With no keys stored, each reader falls back on its own default: sound is on, privacy is not
    // accepted, and GetSetttingData returns what the caller passed.
    EXPECT_TRUE(GDM::IsOpenSound());
    EXPECT_FALSE(GDM::IsPrivacyOk());
    EXPECT_TRUE(GDM::GetSetttingData("Mission3", true));
    // A text default picks the text form, never the bool one.
    EXPECT_EQ(GDM::GetSetttingData("Mission3", "fallback"), "fallback");
    // Switching the sound off stores the word "False" instead of removing the key, so a non-empty
    // test on this setting would take it for on.
    GDM::SetIsOpenSound(false);
    EXPECT_EQ(GDM::GetSetttingData("OpenSound", ""), "False");
}

// Language accepts 7 but not 0 or 8, and LastMission accepts 0 to 4; outside that, or for text
// that is no number, both give -1. Gold falls back to 0 instead.
TEST_F(SaveData, StoredIndicesOutOfRangeTakeTheirDefault) {
    struct {
        const char* key;
        const char* value;
        int (*read)();
        int expected;
    } cases[] = {
        {"Language", "7", GDM::Language, 7},       {"Language", "0", GDM::Language, -1},
        {"Language", "8", GDM::Language, -1},      {"Language", "abc", GDM::Language, -1},
        {"LastMission", "0", GDM::LastMission, 0}, {"LastMission", "4", GDM::LastMission, 4},
        {"LastMission", "5", GDM::LastMission, -1}, {"LastMission", "-2", GDM::LastMission, -1},
        {"Gold", "lots", GDM::Gold, 0},             {"AdCount", "3", GDM::AdCount, 3},
    };
    for (const auto& c : cases) {
        GDM::m_SettingDic->Set(c.key, c.value);
        EXPECT_EQ(c.read(), c.expected) << c.key << "=" << c.value;
    }
    // An absent key gives the same -1 as a bad value, so callers can't tell the two apart.
    GDM::m_SettingDic->Clear();
    EXPECT_EQ(GDM::Language(), -1);
    EXPECT_EQ(GDM::LastMission(), -1);
}

TEST_F(SaveData, DeleteEverythingLeavesThreeKeys) {
    GDM::ReadSettings();
    GDM::SaveSetting("Mission0", "1");
    GDM::SetGold(30);
    GDM::SetIsOpenSound(false);
    GDM::SaveSetting("Mission2", "1");
    // Gives all five chapters both a flag file and a bag file, so that each deletion checked below
    // has something to delete.
    for (int i = 0; i < 5; ++i) {
        GDM::GetMissionDatas(i);
        GDM::SaveOperationData("flag");
        GDM::SaveGetBagData("item");
    }
    // What the title screen's delete-everything button does once confirmed. It reloads the texts, whose tables this
    // fixture does not load.
    ExpectError("table ChatTexts is missing");
    ExpectError("table LanguageText is missing");
    engine::GameObject::Create("Title")->AddComponent<Window_Start>()->DeleteInfos();

    EXPECT_EQ(OnDisk("Setting"), Golden("Setting.deleted-all"));
    engine::FlushFileWrites();
    for (auto name : {"Mission1", "Mission2", "Mission3", "Mission4", "Mission5"}) {
        EXPECT_FALSE(fs::exists(dataDir() + "/" + name)) << name;
        EXPECT_FALSE(fs::exists(dataDir() + "/" + name + "Bag")) << name;
    }
}

// The mark is added here by hand because ToText returns the JSON alone; it joins the text when the
// file is written.
TEST_F(SaveData, EmptyShapes) {
    EXPECT_EQ(kBom + GDM::ToText(Dict{}), Golden("Empty.dictionary"));
    EXPECT_EQ(kBom + GDM::ToText(std::vector<std::string>{}), Golden("Empty.list"));
    // Non-ASCII stays raw UTF-8; quotes and control characters are escaped.
    EXPECT_EQ(GDM::ToText(Make({{"名", "a\"b\n"}})), "{\"keys\":[\"名\"],\"values\":[\"a\\\"b\\n\"]}");
}

// The text is written without a JSON tree; it must stay byte for byte what the JSON writer makes of
// the same dictionary and list, for every kind of text a key or value can hold.
TEST(SaveText, IsWhatTheJsonWriterWrites) {
    // Covers what JSON has to escape and what it must not, plus broken UTF-8: a lone lead byte,
    // bytes that are never valid, and a character cut off at the end. The text with a NUL inside
    // needs its length of 6, or it would stop at "nul".
    const std::string texts[] = {
        "", "Pop1Flag", "with space", "a\"b", "back\\slash", "new\nline\ttab\r", std::string("nul\0in", 6),
        "\x01\x1f\x7f", "名字", "emoji \xF0\x9F\x98\x80", "bad \xC3 byte", "\xFF\xFE", "end\xE5\x90", "/slash",
    };
    // No indent and no ASCII escaping, so names stay readable UTF-8. Replace mode turns invalid
    // bytes into U+FFFD; the library's default would throw on them.
    auto writer = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
    Dict dict;
    std::vector<std::string> list;
    for (const auto& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        Dict one;
        one.Set(text, text);
        Json tree = Json::object();
        tree["keys"] = Json::array({text});
        tree["values"] = Json::array({text});
        EXPECT_EQ(GDM::ToText(one), writer(tree));
        // The inner pair starts with a string, so the JSON library reads the braces as an object
        // with the member "target", not as a nested array.
        EXPECT_EQ(GDM::ToText(std::vector<std::string>{text}), writer(Json{{"target", Json::array({text})}}));
        // Keys k0, k1 and so on keep the entries apart while the values vary; odd keys were
        // already tried in the one-entry dictionary above.
        dict.Set("k" + std::to_string(dict.Count()), text);
        list.push_back(text);
    }
    // Built by walking the dictionary itself, so the expected key order is the one ToText meets.
    Json keys = Json::array(), values = Json::array();
    for (const auto& [k, v] : dict) {
        keys.push_back(k);
        values.push_back(v);
    }
    Json whole = Json::object();
    whole["keys"] = keys;
    whole["values"] = values;
    EXPECT_EQ(GDM::ToText(dict), writer(whole));
    EXPECT_EQ(GDM::ToText(list), writer(Json{{"target", list}}));
}

class Tables : public testing_support::KestrelWorld {};

// Of six rows, counted from 0, two survive. Row 2 has three cells instead of four, row 3 has the
// unknown type 9, row 4 has a type that is no number, and row 5 repeats M1Broom. A bad row is
// logged and skipped without losing the rows around it.
TEST_F(Tables, ItemTableRowsAndItemInfo) {
    ExpectError("table BagItems");
    ExpectError("没有道具:M1Nothing的信息");
    GDM::ReadBagItems(kBom + R"({"Infos":[)"
                             R"({"Texts":["M1Broom","m1_broom","0",""]},)"
                             R"({"Texts":["M1Box","m1_box","1","m1_box_big"]},)"
                             R"({"Texts":["M1Short","m1_short","0"]},)"
                             R"({"Texts":["M1Odd","m1_odd","9",""]},)"
                             R"({"Texts":["M1Word","m1_word","two",""]},)"
                             R"({"Texts":["M1Broom","other","2",""]}]})");
    EXPECT_EQ(GDM::m_BagItemDic->size(), 2u);
    // The first M1Broom row wins; the later one with "other" is dropped.
    EXPECT_EQ((*GDM::m_BagItemDic)["M1Broom"][1], "m1_broom");
    EXPECT_TRUE(log().Contains("M1Broom appears twice", LogLevel::Error));
    EXPECT_TRUE(log().Contains("row 2", LogLevel::Error));
    EXPECT_TRUE(log().Contains("row 3", LogLevel::Error));
    EXPECT_TRUE(log().Contains("row 4", LogLevel::Error));

    auto box = GDM::GetItemInfo("M1Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->m_ItemName, "M1Box");
    // The third cell holds the type as a number, and "1" is BagPop.
    EXPECT_EQ(box->m_ItemType, ItemType::BagPop);
    EXPECT_TRUE(log().Contains("加载道具===m1_box", LogLevel::Info));
    EXPECT_FALSE(GDM::GetItemInfo("M1Nothing"));
    EXPECT_TRUE(log().Contains("没有道具:M1Nothing的信息", LogLevel::Error));

    log().Clear();
    // A table that doesn't parse empties the dictionary; the rows read before are not kept.
    GDM::ReadBagItems("{\"Infos\":[");
    EXPECT_TRUE(GDM::m_BagItemDic->empty());
    EXPECT_TRUE(log().Contains("table BagItems does not parse", LogLevel::Error));
}

// The second cell is split at semicolons, and text without one becomes a list of one. The row with
// a single cell is refused, the second paragraph 1 loses to the first, and the extra member
// "other" does no harm.
TEST_F(Tables, ChatTableSplitsTextIds) {
    ExpectError("table Chats");
    GDM::ReadChats(R"({"Infos":[{"Texts":["1","t1;t2;t3"]},{"Texts":["2","t9"]},{"Texts":["3"]},{"Texts":["1","x"]}],"other":1})");
    EXPECT_EQ(GDM::m_ChatParagraphDic->size(), 2u);
    EXPECT_EQ((*GDM::m_ChatParagraphDic)["1"], (std::vector<std::string>{"t1", "t2", "t3"}));
    EXPECT_EQ((*GDM::m_ChatParagraphDic)["2"], std::vector<std::string>{"t9"});
    EXPECT_TRUE(log().Contains("row 2", LogLevel::Error));
    EXPECT_TRUE(log().Contains("paragraph 1 appears twice", LogLevel::Error));

    // Cells must be text. Numbers are refused, and the paragraphs from the read before are gone as
    // well.
    GDM::ReadChats(R"({"Infos":[{"Texts":[1,2]}]})");
    EXPECT_TRUE(GDM::m_ChatParagraphDic->empty());

    GDM::InitChatsManData({{"t1", 2}});
    EXPECT_EQ(GDM::m_ChatManDic->at("t1"), 2);
}

}  // namespace
