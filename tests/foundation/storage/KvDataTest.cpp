#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FileIO.h"
#include "engine/core/PlayerPrefs.h"
#include "foundation/core/EngineExtensions.h"
#include "foundation/core/EventCenter.h"
#include "foundation/core/JsonUtil.h"
#include "foundation/storage/KvData.h"
#include "foundation/storage/KvDataConfig.h"
#include "foundation/storage/NumberText.h"
#include "foundation/storage/SqlMgr.h"
#include "tests/foundation/KestrelWorld.h"
#include "tests/support/CasePrinter.h"

using engine::LogLevel;
using engine::PlayerPrefs;
using Kestrel::Core::KvData;
using Kestrel::Core::KvDataConfig;
using Kestrel::Core::KvDataSaveType;
using Kestrel::Core::NumberText;
using Kestrel::Core::SqlMgr;
namespace fs = std::filesystem;

namespace KvFixtures {

struct Profile {
    std::string name;
    int level = 0;
};

// Both conversions sit in Profile's own namespace so that argument-dependent lookup finds them
// from inside the JSON code.
inline void to_json(Kestrel::Core::JsonUtil::Json& j, const Profile& p) { j = {{"name", p.name}, {"level", p.level}}; }
inline void from_json(const Kestrel::Core::JsonUtil::Json& j, Profile& p) {
    // Turns away valid JSON that is not an object, such as [1,2], before any field is read.
    Kestrel::Core::JsonUtil::RequireObject(j);
    Kestrel::Core::JsonUtil::Read(j, "name", p.name);
    Kestrel::Core::JsonUtil::Read(j, "level", p.level);
}

}  // namespace KvFixtures

namespace {

using testing_support::operator<<;

// Lets the tests use plain numbers, including combinations and values that select no back end.
KvDataSaveType Type(int v) { return static_cast<KvDataSaveType>(v); }

class KvStore : public testing_support::KestrelWorld {
protected:
    void SetUp() override {
        KestrelWorld::SetUp();
        *KvDataConfig::fileSavePath = Folder();
        SqlMgr::Instance()->Init();
    }
    std::string Folder() const { return dataDir() + "/kv"; }
    bool FileHolds(const std::string& key) const { return engine::FileExists(Folder() + "/" + key); }
    std::optional<std::string> FileText(const std::string& key) const { return engine::ReadFile(Folder() + "/" + key); }
    void PutFile(const std::string& key, const std::string& text) {
        ASSERT_TRUE(engine::WriteFileNow(Folder() + "/" + key, text));
    }
};

struct RouteCase {
    int saveType;
    bool file, table, prefs;
};

TEST_F(KvStore, EverySaveTypeWritesToTheBackEndsItNames) {
    // The value works as a set of bits: 1 and 8 both mean file, 2 means prefs and 4 means table.
    // So 10 is 8 + 2, file and prefs, while 14 is 8 + 4 + 2, all three. In 17 the bit 16 adds
    // nothing and only the file bit counts.
    const RouteCase cases[] = {
        {1, true, false, false},  {2, false, false, true}, {3, true, false, true},  {4, false, true, false},
        {5, true, true, false},   {6, false, true, true},  {7, true, true, true},   {8, true, false, false},
        {9, true, false, false},  {10, true, false, true}, {11, true, false, true}, {12, true, true, false},
        {13, true, true, false},  {14, true, true, true},  {15, true, true, true},  {17, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("saveType " + std::to_string(c.saveType));
        *KvDataConfig::saveType = Type(c.saveType);
        // Nothing is erased between rounds, so each type needs its own key; a shared one would
        // still be found where an earlier round had put it.
        std::string key = "k" + std::to_string(c.saveType);
        KvData::SetString(key, "v");
        EXPECT_EQ(FileHolds(key), c.file);
        EXPECT_EQ(SqlMgr::Instance()->HasKey(key), c.table);
        EXPECT_EQ(PlayerPrefs::HasKey(key), c.prefs);
        EXPECT_TRUE(KvData::HasKey(key));
        EXPECT_EQ(KvData::GetString(key, "d"), "v");
    }
}

TEST_F(KvStore, SaveTypeWithoutABackEndReportsTheLostWrite) {
    // None of these contains the bits 1, 2, 4 or 8.
    for (int type : {0, 16, 32}) {
        *KvDataConfig::saveType = Type(type);
        ExpectError("selects no back end");
        // Cleared so that the message found below belongs to this round.
        log().Clear();
        KvData::SetString("k", "v");
        EXPECT_TRUE(log().Contains("saveType " + std::to_string(type) + " selects no back end", LogLevel::Error));
        EXPECT_EQ(KvData::GetString("k", "d"), "d");
        EXPECT_FALSE(KvData::HasKey("k"));
    }
    EXPECT_FALSE(FileHolds("k"));
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
}

// A back end with no value is left unseeded, which is different from one that holds an empty
// string.
struct ReadCase {
    const char* name;
    int saveType;
    std::optional<std::string> file, table, prefs;
    std::string expected;
};
void CaseDetail(const ReadCase& c, std::ostream& os) {
    os << "save type " << c.saveType << ", reads \"" << c.expected << "\"";
}

class KvReadOrder : public KvStore, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(KvReadOrder, FallsThroughWhileTheAnswerIsTheDefault) {
    const auto& c = GetParam();
    // Back ends are seeded directly and regardless of the save type, so those the type does not
    // select may hold values too. A read that strayed into one of them would return the wrong
    // letter.
    if (c.file) PutFile("k", *c.file);
    if (c.table) {
        ASSERT_TRUE(SqlMgr::Instance()->SetString("k", *c.table));
    }
    if (c.prefs) PlayerPrefs::SetString("k", *c.prefs);
    *KvDataConfig::saveType = Type(c.saveType);
    // Selected back ends are asked in the order file, table, prefs, and an answer equal to the
    // default counts as no answer. With type 14 and "dflt" in the file, the read moves on and
    // returns the table's "t".
    EXPECT_EQ(KvData::GetString("k", "dflt"), c.expected);
}

// Type 6 has no file bit, so "f" is ignored and the table answers. In the last case the empty text
// differs from "dflt", so it is returned as a real value.
INSTANTIATE_TEST_SUITE_P(
    Cases, KvReadOrder,
    ::testing::Values(ReadCase{"fileFirst", 14, "f", "t", "p", "f"},
                      ReadCase{"fileEqualsDefault", 14, "dflt", "t", "p", "t"},
                      ReadCase{"fileAndTableEqualDefault", 14, "dflt", "dflt", "p", "p"},
                      ReadCase{"onlyPrefs", 14, std::nullopt, std::nullopt, "p", "p"},
                      ReadCase{"nothing", 14, std::nullopt, std::nullopt, std::nullopt, "dflt"},
                      ReadCase{"tableBeforePrefs", 6, "f", "t", "p", "t"},
                      ReadCase{"fileBeforePrefsFor10", 10, "f", "t", "p", "f"},
                      ReadCase{"prefsWhenNoFileFor10", 10, std::nullopt, "t", "p", "p"},
                      ReadCase{"tableOnly", 4, "f", "t", "p", "t"},
                      ReadCase{"prefsOnly", 2, "f", "t", "p", "p"},
                      ReadCase{"fileOnly", 8, std::nullopt, "t", "p", "dflt"},
                      ReadCase{"emptyFileIsAValue", 1, "", "t", "p", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class KvBackEnds : public KvStore, public ::testing::WithParamInterface<int> {};

// Each parameter selects a single back end, so no other one can cover for a value it loses.
TEST_P(KvBackEnds, EachTypeRoundTripsThroughReopen) {
    *KvDataConfig::saveType = Type(GetParam());
    // Quotes, a statement separator and a character beyond ASCII would break a back end that
    // pasted the text into SQL or mishandled UTF-8.
    const std::string text = "a \"quoted\"; DROP TABLE data; -- ✓";
    KvData::SetString("s", text);
    KvData::SetInt("i", INT32_MIN);
    KvData::SetLong("l", INT64_MAX);
    KvData::SetFloat("f", 0.1f);
    KvData::SetFloat("big", 3.4028235e38f);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopen");
        EXPECT_EQ(KvData::GetString("s"), text);
        // The defaults differ from the stored values, so a failed read cannot pass for a correct
        // one.
        EXPECT_EQ(KvData::GetInt("i", 1), INT32_MIN);
        EXPECT_EQ(KvData::GetLong("l", 1), INT64_MAX);
        // Compared exactly: the stored form must keep every bit of the float.
        EXPECT_EQ(KvData::GetFloat("f", 1), 0.1f);
        EXPECT_EQ(KvData::GetFloat("big", 1), 3.4028235e38f);
        EXPECT_EQ(KvData::GetInt("missing", -7), -7);
        EXPECT_EQ(KvData::GetFloat("missing", 2.5f), 2.5f);
        // Placed at the end of the pass, so the first round reads the state left by writing and
        // the second reads what the table and PlayerPrefs load again.
        SqlMgr::Instance()->Init();
        PlayerPrefs::Reload();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KvBackEnds, ::testing::Values(8, 2, 4),
                         [](const auto& info) { return std::string(info.param == 8 ? "file" : info.param == 2 ? "prefs" : "table"); });

TEST_F(KvStore, FileBackEndKeepsKeysInsideItsFolder) {
    const std::vector<std::string> keys = {"../escape", "a/b", "a%2Fb", "..", ".", "c\\d", "/abs", "50%",
                                           std::string("n\0ul", 4), "plain.txt"};
    for (const auto& key : keys) KvData::SetString(key, "v:" + key);
    for (const auto& key : keys) EXPECT_EQ(KvData::GetString(key, "?"), "v:" + key) << key;

    std::set<std::string> names;
    engine::FlushFileWrites();
    for (const auto& entry : fs::recursive_directory_iterator(Folder())) {
        EXPECT_EQ(entry.path().parent_path(), fs::path(Folder())) << entry.path();
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names.size(), keys.size());
    EXPECT_TRUE(names.count("plain.txt"));
    EXPECT_FALSE(fs::exists(dataDir() + "/escape"));
    EXPECT_FALSE(fs::exists("/abs"));
}

TEST_F(KvStore, FileTextIsTheValueAsGiven) {
    KvData::SetString("k", "héllo");
    KvData::SetFloat("f", 1.5f);
    KvData::SetLong("l", -3);
    EXPECT_EQ(FileText("k"), "héllo");
    EXPECT_EQ(FileText("f"), "1.5");
    // Numbers are stored as plain decimal text, without a type mark or line end.
    EXPECT_EQ(FileText("l"), "-3");
    // A folder given with a trailing separator is the same folder.
    *KvDataConfig::fileSavePath = Folder() + "/";
    EXPECT_EQ(KvData::GetString("k"), "héllo");
}

TEST_F(KvStore, HasKeyAsksTheFileBackEnd) {
    EXPECT_FALSE(KvData::HasKey("only-file"));
    KvData::SetString("only-file", "x");
    // The other two back ends do not have the key, so this answer can only come from the file.
    EXPECT_TRUE(KvData::HasKey("only-file"));
    EXPECT_FALSE(SqlMgr::Instance()->HasKey("only-file"));
    EXPECT_FALSE(PlayerPrefs::HasKey("only-file"));
}

TEST_F(KvStore, FailedFileWriteIsSignalled) {
    // A file stands where the folder should be, so nothing can be written into it.
    { std::ofstream(Folder()) << "not a folder"; }
    int signals = 0;
    // Starts out holding a value, so finding it empty later proves that the handler ran and was
    // given an empty argument.
    std::any argument = 1;
    // The handler refers to local variables, so it is removed under the same owner before they go
    // out of scope.
    K_SDK::EventCenter::AddEvent(this, K_SDK::EventCenterName::OnUserDataSignError, [&](const std::any& a) {
        ++signals;
        argument = a;
    });
    ExpectError(Folder());
    KvData::SetString("k", "v");
    K_SDK::EventCenter::RemoveEvent(this);
    EXPECT_EQ(signals, 1);
    EXPECT_FALSE(argument.has_value());
    EXPECT_TRUE(log().Contains(Folder() + "/k", LogLevel::Error));
    EXPECT_EQ(KvData::GetString("k", "d"), "d");
}

TEST_F(KvStore, UnconfiguredFolderStoresNothing) {
    // Empties the shared path setting itself, so the file back end has no folder to write to.
    KvDataConfig::fileSavePath->clear();
    ExpectError("未配置存档路径");
    KvData::SetString("k", "v");
    EXPECT_TRUE(log().Contains("未配置存档路径", LogLevel::Error));
    EXPECT_EQ(KvData::GetString("k", "d"), "d");
    EXPECT_FALSE(KvData::HasKey("k"));
    // Nor may a write without a configured path fall back to the usual folder.
    EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(KvStore, TableWriteWithoutADatabaseIsReported) {
    // Undoes the Init from SetUp, so the table is selected while no database is open.
    SqlMgr::Instance()->Clear();
    *KvDataConfig::saveType = KvDataSaveType::Sql;
    ExpectError("no database is open");
    KvData::SetString("k", "v");
    EXPECT_TRUE(log().Contains("==[KvData]==:  the table did not take \"k\": no database is open", LogLevel::Error));
    EXPECT_EQ(KvData::GetString("k", "d"), "d");
}

TEST_F(KvStore, JsonValuesReadAsRecords) {
    KvData::SetString("profile", R"({"name":"Ann","level":3})");
    // Cut off in the middle, so parsing fails, whereas the next value parses but is an array. Both
    // read as no value, just like a missing key, and the caller cannot tell them apart.
    KvData::SetString("broken", R"({"name":)");
    KvData::SetString("wrong", R"([1,2])");
    auto profile = KvData::GetString<KvFixtures::Profile>("profile");
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->name, "Ann");
    EXPECT_EQ(profile->level, 3);
    EXPECT_FALSE(KvData::GetString<KvFixtures::Profile>("broken").has_value());
    EXPECT_FALSE(KvData::GetString<KvFixtures::Profile>("wrong").has_value());
    EXPECT_FALSE(KvData::GetString<KvFixtures::Profile>("missing").has_value());
}

TEST_F(KvStore, NumbersReadFromText) {
    PutFile("frac", "3.7");
    PutFile("word", "abc");
    PutFile("spaced", " 12 ");
    PutFile("huge", "99999999999");
    // The default 5 is for missing keys only. Text that is present but not a number gives 0, a
    // fraction is cut and not rounded, and surrounding blanks are ignored.
    EXPECT_EQ(KvData::GetInt("frac", 5), 3);
    EXPECT_EQ(KvData::GetInt("word", 5), 0);
    EXPECT_EQ(KvData::GetInt("spaced", 5), 12);
    // 99999999999 exceeds the int limit of 2147483647 and gives 0, not a clamped or wrapped
    // number; the same text fits a long.
    EXPECT_EQ(KvData::GetInt("huge", 5), 0);
    EXPECT_EQ(KvData::GetLong("huge", 5), 99999999999LL);
    EXPECT_EQ(KvData::GetFloat("frac", 5), 3.7f);
    EXPECT_EQ(KvData::GetFloat("word", 5), 0.0f);
}

TEST(NumberText, FloatTextReadsBackExactly) {
    // Includes the smallest positive float, the largest one, and a third, which has no finite
    // binary form. 16777217 is 2^24 + 1, which a float cannot hold, so it is already 16777216 when
    // converted. The fallback 9 equals none of them.
    for (float f : {0.1f, -1.0f / 3.0f, 1e-45f, 3.4028235e38f, 0.0f, 16777217.0f})
        EXPECT_EQ(EngineExtensions::ToFloat(NumberText::FromFloat(f), 9), f) << NumberText::FromFloat(f);
    // The text is the short form that still reads back exactly, not the longer 0.100000001.
    EXPECT_EQ(NumberText::FromFloat(0.1f), "0.1");
    EXPECT_EQ(NumberText::FromFloat(-2.5f), "-2.5");
}

}  // namespace
