/*
 * Checks the life of the user record: read once and cached, changed through static setters,
 * written as JSON in a fixed member order, and recovered from an older encrypted form or from
 * damage. Tests plant bytes at the record's path, load them with GetData and compare the exact
 * file text afterwards. Since the record is cached, a planted file is seen only by the first load
 * or by GetData(true). The last part swaps the engine's open call to see with which permissions
 * the files are created.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FileIO.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "foundation/core/Base64.h"
#include "foundation/core/Log.h"
#include "foundation/storage/UserData.h"
#include "tests/foundation/KestrelWorld.h"

using engine::LogLevel;
using Kestrel::Core::UserData;
namespace fs = std::filesystem;

namespace {

// Exactly 16 bytes, the key length of AES-128.
const std::string kTestKey = "test-key-16bytes";

// Builds the older file form: AES-128 in ECB mode with the cipher's default padding, then base64.
// It gives the tests input for AesDecrypt_ECB.
std::string EcbEncrypt(const std::string& plain, const std::string& key) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Padding adds 1 to 16 bytes, so this is always large enough.
    std::string out(plain.size() + 16, '\0');
    int len = 0, last = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr);
    EVP_EncryptUpdate(ctx, o, &len, reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    // Writes the padded last block behind what the update call produced. For "hello" the update
    // gives 0 bytes and this call 16, so the result is cut to 16.
    EVP_EncryptFinal_ex(ctx, o + len, &last);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<size_t>(len + last));
    return Kestrel::Core::Base64::Encode(out);
}

class UserDataTest : public testing_support::KestrelWorld {
protected:
    std::string Path() const { return UserData::FilePath(); }
    // Flushes first, so that a write still queued by the record can't land on top of the planted
    // text.
    void Put(const std::string& text) {
        engine::FlushFileWrites();
        fs::create_directories(fs::path(Path()).parent_path());
        std::ofstream(Path(), std::ios::binary) << text;
    }
    // Needs no flush before it, unlike the checks that ask the file system directly for times or
    // permissions. The marker text can't be mistaken for record content.
    std::string OnDisk() const { return engine::ReadFile(Path()).value_or("<missing>"); }
    std::string KeptAside() const { return engine::ReadFile(Path() + ".damaged-1").value_or("<missing>"); }
};

// A record that holds nothing new must not create or touch its file. Times of zero or less count
// as no change.
TEST_F(UserDataTest, FreshRecordIsWrittenOnlyByItsFirstChange) {
    EXPECT_EQ(Path(), dataDir() + "/kestrel/kestrel.data");
    const UserData& d = UserData::GetData();
    EXPECT_FALSE(d.tkId || d.idName || d.idNumber || d.authID);
    EXPECT_EQ(d.gameTotalTime, 0);
    UserData::AddTotalTime(0);
    UserData::AddTotalTime(-5);
    EXPECT_FALSE(engine::FileExists(Path()));

    UserData::AddTotalTime(5);
    UserData::AddTotalTime(5);
    // 5 + 5 gives 10; members never set are written as null, not left out.
    EXPECT_EQ(OnDisk(), R"({"tkId":null,"idName":null,"idNumber":null,"authID":null,"gameTotalTime":10})");
    engine::FlushFileWrites();
    // Taken after the flush, so the time belongs to a finished write and the zero-time call below
    // has nothing to add.
    auto written = fs::last_write_time(Path());
    UserData::AddTotalTime(0);
    EXPECT_EQ(fs::last_write_time(Path()), written);
}

// The setters run in the opposite order to the members, so the expected text shows that the file's
// order doesn't depend on the calls.
TEST_F(UserDataTest, SettersWriteInMemberOrderAndKeepTheFileToTheUser) {
    UserData::SetIDNumber("110101199003070000");
    UserData::SetIDName("张三");
    UserData::SetTkId("md5id");
    EXPECT_EQ(OnDisk(),
              R"({"tkId":"md5id","idName":"张三","idNumber":"110101199003070000","authID":null,"gameTotalTime":0})");
    engine::FlushFileWrites();
    struct stat st {};
    ASSERT_EQ(::stat(Path().c_str(), &st), 0);
    // Owner may read and write, nobody else anything. The folder check below masks out the owner's
    // bits and wants the rest to be zero.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(fs::path(Path()).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    for (const auto& line : log().lines()) EXPECT_EQ(line.text.find("110101199003070000"), std::string::npos);
}

TEST_F(UserDataTest, ReadsPartialBomPrefixedAndReloadedRecords) {
    // Members absent from the file keep their defaults, so a record with one field is still valid.
    Put(R"({"gameTotalTime":30})");
    UserData& d = UserData::GetData();
    EXPECT_EQ(d.gameTotalTime, 30);
    EXPECT_FALSE(d.tkId);

    // A UTF-8 byte order mark and white space before the JSON must not make the file count as
    // damaged.
    Put("\xEF\xBB\xBF \r\n{\"tkId\":\"t\",\"gameTotalTime\":4}");
    EXPECT_EQ(UserData::GetData().gameTotalTime, 30);  // cached
    EXPECT_EQ(UserData::GetData(true).gameTotalTime, 4);
    EXPECT_EQ(UserData::GetData().tkId, "t");
}

TEST_F(UserDataTest, ReadsTheOldFormAndRewritesItAsJson) {
    // The newline makes the key 17 bytes long, so it has to be trimmed before the cipher can use
    // it.
    engine::Resources::SetOverride("KSDK/CredentialKey", kTestKey + "\n");
    Put(EcbEncrypt(R"({"tkId":"old","idName":null,"idNumber":null,"authID":null,"gameTotalTime":42})", kTestKey));
    EXPECT_EQ(UserData::GetData().tkId, "old");
    EXPECT_EQ(UserData::GetData().gameTotalTime, 42);
    // Loading accepts the old form; the next change, 42 + 5 = 47, writes the whole record back as
    // JSON.
    UserData::AddTotalTime(5);
    EXPECT_EQ(OnDisk(), R"({"tkId":"old","idName":null,"idNumber":null,"authID":null,"gameTotalTime":47})");
}

// Whatever can't be read as a record yields an empty one, but the original bytes are first kept
// under another name, because the next change overwrites the record's path.
TEST_F(UserDataTest, DamagedFilesGiveAnEmptyRecordAndAreKeptAside) {
    Log::SetForceOpenLog(true);
    // An empty key means that no key is configured; logged is a piece of the message that has to
    // appear for the case.
    struct Case {
        const char* name;
        std::string bytes;
        const char* key;
        const char* logged;
    } cases[] = {
        {"bad json", "{\"tkId\":", "", "kestrel.data-----json字符串序列化为对象 异常-----"},
        {"wrong type", "{\"gameTotalTime\":\"30\"}", "", "kestrel.data-----json字符串序列化为对象 异常-----"},
        {"old form, wrong key", EcbEncrypt("{\"gameTotalTime\":1}", kTestKey), "another-16-bytes", "old form"},
        {"old form, no key", EcbEncrypt("{\"gameTotalTime\":1}", kTestKey), "", "old form"},
        {"not base64", "garbage!", "", "old form"},
        // Valid JSON, but no record: it would read as empty and be overwritten.
        {"no fields", "{}", "", "holds none of the record's fields"},
        {"other fields", "{\"name\":\"x\"}", "", "holds none of the record's fields"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The else branch matters: without it a key set by an earlier case would still be in place
        // for a case that wants none.
        if (*c.key) engine::Resources::SetOverride("KSDK/CredentialKey", c.key);
        else engine::Resources::RemoveOverride("KSDK/CredentialKey");
        engine::FlushFileWrites();
        // Removing the folder also removes earlier kept copies, so each case finds its own under
        // the suffix ending in 1.
        fs::remove_all(fs::path(Path()).parent_path());
        log().Clear();
        Put(c.bytes);

        // Forces a reload, since the record of the previous case is still cached.
        const UserData& d = UserData::GetData(true);
        EXPECT_EQ(d.gameTotalTime, 0);
        EXPECT_FALSE(d.tkId);
        EXPECT_TRUE(log().ContainsAny(c.logged));
        EXPECT_EQ(KeptAside(), c.bytes);
        UserData::AddTotalTime(1);
        // The first write after the damage creates a new record and must leave the kept copy as it
        // was.
        EXPECT_EQ(KeptAside(), c.bytes);
        EXPECT_EQ(OnDisk(), R"({"tkId":null,"idName":null,"idNumber":null,"authID":null,"gameTotalTime":1})");
    }
}

// Every failure returns an empty optional, so a caller can tell it from a decrypted text. The
// wrong key of correct length is caught after decryption, when the result doesn't hold up.
TEST(UserDataEcb, RejectsBadKeysPaddingAndText) {
    std::string good = EcbEncrypt("hello", kTestKey);
    EXPECT_EQ(UserData::AesDecrypt_ECB(good, kTestKey), "hello");
    EXPECT_FALSE(UserData::AesDecrypt_ECB(good, "short"));
    EXPECT_FALSE(UserData::AesDecrypt_ECB(good, "another-16-bytes"));
    EXPECT_FALSE(UserData::AesDecrypt_ECB("", kTestKey));
    EXPECT_FALSE(UserData::AesDecrypt_ECB("AAAA", kTestKey));  // 3 bytes: not a whole block
}

}  // namespace

namespace {

// Guards the list, so that the open call may also come from another thread than the test's.
std::mutex g_createdMutex;
std::vector<std::pair<std::string, mode_t>> g_created;

// Notes the file name and mode of opens that may create a file, the only ones here for which the
// mode counts, and then passes the call on unchanged so the writes really happen.
int RecordingOpen(const char* path, int flags, mode_t mode) {
    if (flags & O_CREAT) {
        std::lock_guard<std::mutex> lock(g_createdMutex);
        g_created.emplace_back(fs::path(path).filename().string(), mode);
    }
    return engine::DefaultFileSyscalls().open(path, flags, mode);
}

// The real name and ID number are never in a file others may read: the temporaries the record and
// the preference store are written through are created for the user alone.
TEST_F(UserDataTest, PersonalDataFilesAreTheUsersFromCreation) {
    // Starts from the real calls and replaces just open, so the rest of the write path behaves as
    // usual.
    engine::FileSyscalls calls = engine::DefaultFileSyscalls();
    calls.open = RecordingOpen;
    const engine::FileSyscalls saved = engine::SetFileSyscallsForTests(calls);
    UserData::SetIDName("张三");
    engine::PlayerPrefs::SetString("AuthenticationSuc", "1");
    // Must come before the original calls are put back, or a queued write could miss the recorder.
    engine::FlushFileWrites();
    engine::SetFileSyscallsForTests(saved);
    std::lock_guard<std::mutex> lock(g_createdMutex);
    // The mode is checked at creation, because tightening it afterwards would leave a moment in
    // which others could open the file.
    EXPECT_EQ(g_created, (std::vector<std::pair<std::string, mode_t>>{{"kestrel.data.tmp", 0600}, {"prefs.json.tmp", 0600}}));
    // The finished files must end up with the same permissions as their temporaries.
    for (const std::string& path : {Path(), engine::PlayerPrefs::FilePath()}) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << path;
    }
}

}  // namespace
