#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FileIO.h"
#include "engine/core/MainThreadQueue.h"
#include "foundation/core/ZipHelper.h"
#include "tests/foundation/KestrelWorld.h"
#include "tests/support/BundleFixtures.h"
#include "tests/support/RunnerBlock.h"

using engine::LogLevel;
using K_SDK::ZipHelper;
namespace fs = std::filesystem;

namespace {

// One entry of a hand-made archive: libzip will not write repeated names, links or forged headers.
struct RawEntry {
    // The defaults describe an ordinary readable file with truthful headers, so a case spells out
    // only what is odd about it. The name is written as given, and a folder needs both a trailing
    // slash and a folder mode such as 040755.
    std::string name;
    std::string data;
    uint32_t unixMode = 0100644;
    bool badCrc = false;
    bool understateSize = false;
};

// Low byte first, as zip headers require, whatever the byte order of the host. Bits above the
// lowest sixteen are dropped.
void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}
// The low half goes first, so 0x04034b50 comes out as the bytes 50 4b 03 04, the "PK" mark of a
// local header.
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// A stored (uncompressed) zip archive holding the entries in this order.
std::string HandZip(const std::vector<RawEntry>& entries) {
    // Each entry is written twice: header and data go to out, and its directory record goes to
    // central. The directory has to follow all the data but needs the offset of each local header,
    // so it is gathered on the side and appended at the end.
    std::string out, central;
    for (const auto& e : entries) {
        uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()),
                                                   static_cast<uInt>(e.data.size())));
        // Flipping every bit guarantees a checksum that differs from the true one, whatever the
        // data is.
        if (e.badCrc) crc ^= 0xffffffffu;
        auto size = static_cast<uint32_t>(e.data.size());
        // Both headers carry the same false size, so they agree with each other and only the data
        // contradicts them. With 800 bytes of data they declare 200.
        uint32_t declared = e.understateSize ? size / 4 : size;
        // Taken before the local header is written, because the directory record must point at the
        // start of that header.
        auto offset = static_cast<uint32_t>(out.size());
        Put32(out, 0x04034b50);
        // In order: version needed, flags, method 0 for stored, time and date. The date 0x21 is
        // month 1, day 1 of year 0, which zip counts from 1980; a plain zero would have no valid
        // month or day.
        Put16(out, 10), Put16(out, 0), Put16(out, 0), Put16(out, 0), Put16(out, 0x21);
        Put32(out, crc), Put32(out, declared), Put32(out, declared);
        Put16(out, static_cast<uint32_t>(e.name.size())), Put16(out, 0);
        out += e.name + e.data;
        Put32(central, 0x02014b50);
        // The high byte 3 names Unix as the host system. That is what makes a reader take the
        // upper half of the external attributes as a Unix mode, so without it the link entry would
        // not be seen as a link.
        Put16(central, 0x0300 | 20), Put16(central, 10), Put16(central, 0), Put16(central, 0);
        Put16(central, 0), Put16(central, 0x21);
        Put32(central, crc), Put32(central, declared), Put32(central, declared);
        Put16(central, static_cast<uint32_t>(e.name.size())), Put16(central, 0), Put16(central, 0);
        // The mode fills the upper sixteen bits of the external attributes: 0100644 is 0x81a4 and
        // becomes 0x81a40000.
        Put16(central, 0), Put16(central, 0), Put32(central, e.unixMode << 16), Put32(central, offset);
        central += e.name;
    }
    // Must be read before central is appended, since the end record states where the directory
    // begins.
    auto centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    Put32(out, 0x06054b50);
    Put16(out, 0), Put16(out, 0);
    // The count appears twice, for this disk and for the whole archive, and the two are equal
    // because there is a single disk. Each field holds sixteen bits.
    Put16(out, static_cast<uint32_t>(entries.size())), Put16(out, static_cast<uint32_t>(entries.size()));
    Put32(out, static_cast<uint32_t>(central.size())), Put32(out, centralOffset), Put16(out, 0);
    return out;
}

// The files under root, relative path -> bytes.
std::map<std::string, std::string> Tree(const std::string& root) {
    std::map<std::string, std::string> files;
    // A missing root gives the same empty map as an empty folder, so a test that cares about the
    // difference also asks fs::exists.
    if (!fs::exists(root)) return files;
    // Folders get no entry of their own, and links to folders are not followed. An empty folder or
    // such a link therefore has to be checked separately.
    for (const auto& item : fs::recursive_directory_iterator(root))
        if (item.is_regular_file())
            files[fs::relative(item.path(), root).generic_string()] = engine::ReadFile(item.path().string()).value();
    return files;
}

// What one callback reported. The count is kept beside the outcome so that a missing or repeated
// callback shows up, and a default thread id matches no running thread.
struct UnZipResult {
    int calls = 0;
    bool ok = false;
    std::string error;
    std::thread::id thread;
};

class ZipHelperTest : public testing_support::KestrelWorld {
protected:
    std::string P(const std::string& rel) const { return dataDir() + "/" + rel; }
    void PutZip(const std::string& rel, const std::string& bytes) { ASSERT_TRUE(engine::WriteFileNow(P(rel), bytes)); }
    // Background work runs in real time while frames fly by, so each frame also pauses a little.
    bool WaitFor(const std::function<bool()>& cond) {
        return StepUntil([&] { return cond() || testing_support::PauseBriefly(); }, 20000);
    }
    ZipHelper::UnZipCallBack Record(UnZipResult& r) {
        return [&r](bool ok, std::string error) {
            ++r.calls;
            r.ok = ok;
            r.error = std::move(error);
            r.thread = std::this_thread::get_id();
        };
    }
    UnZipResult SyncUnZip(const std::string& zip, const std::string& target) {
        UnZipResult r;
        ZipHelper::UnZip(zip, target, Record(r));
        return r;
    }
};

using testing_support::RunnerBlock;

TEST_F(ZipHelperTest, FolderRoundTripsByteForByteWithoutDsStoreOrEmptyFolders) {
    std::string binary;
    // 7919 is odd, so every run of 256 steps yields each byte value once, zero and line ends
    // included. Text-mode reading or string functions that stop at a zero would change the result.
    for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 7919) & 0xff);
    // Serves as both input and expected output, so whatever else is put into the folder below must
    // be gone after the round trip.
    const std::map<std::string, std::string> kept = {
        {"Setting", "{\"a\":1}"}, {"sub/deep/blob.bin", binary}, {"sub/empty.txt", ""}, {"Mission1", "m1"}};
    testing_support::WriteTree(P("save"), kept);
    // One at the top and one in a subfolder, so that skipping has to work at each depth.
    testing_support::WriteTree(P("save"), {{".DS_Store", "junk"}, {"sub/.DS_Store", "junk"}});
    fs::create_directories(P("save/nothing/inside"));
    // The entry time is the time of packing, not the file's own.
    fs::last_write_time(P("save/Setting"), fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));

    int zipCalls = 0;
    bool zipOk = false;
    // With an empty archive path the result lands beside the folder under its name plus ".zip",
    // here save.zip.
    ZipHelper::AsyncZip(P("save"), "", [&](bool ok) { ++zipCalls, zipOk = ok; });
    // The outcome waits in the main-thread queue until a frame drains it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // This loop runs no frame on purpose: it waits until the result is queued, so the zero count
    // below shows that the callback was held back and not merely late. The deadline keeps a lost
    // result from hanging the test.
    while (engine::MainThreadQueue::PendingMain() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(zipCalls, 0);
    Step();
    ASSERT_EQ(zipCalls, 1);
    ASSERT_TRUE(zipOk);
    EXPECT_TRUE(log().Contains("==[ZipHelper]==:  ==开始异步压缩!", LogLevel::Warning));

    int error = 0;
    // Opened with libzip directly, because compression method and entry time cannot be seen
    // through an unpack.
    zip_t* archive = zip_open(P("save.zip").c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    std::set<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st), 0);
        names.insert(st.name);
        // Holds for the empty file as well, which is deflated and not stored.
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
        // The file set back by 400 days would be off by 34,560,000 seconds if its own time had
        // been used; a minute leaves room for a slow run.
        EXPECT_LT(std::abs(std::difftime(st.mtime, std::time(nullptr))), 60.0) << st.name;
    }
    zip_discard(archive);
    // Names are relative to the packed folder, without a leading "save/", and folders have no
    // entries of their own.
    EXPECT_EQ(names, (std::set<std::string>{"Setting", "sub/deep/blob.bin", "sub/empty.txt", "Mission1"}));

    UnZipResult r;
    // Neither out nor out/get exists yet, so unpacking also has to create the parents of its
    // target.
    ZipHelper::AsyncUnZip(P("save.zip"), P("out/get"), Record(r));
    ASSERT_TRUE(WaitFor([&] { return r.calls > 0; }));
    EXPECT_TRUE(r.ok) << r.error;
    // The work is asynchronous, but the callback arrives on the thread that steps the frames.
    EXPECT_EQ(r.thread, std::this_thread::get_id());
    EXPECT_EQ(Tree(P("out/get")), kept);
    EXPECT_FALSE(fs::exists(P("out/get/nothing")));
    EXPECT_TRUE(log().Contains("==开始异步解压!", LogLevel::Warning));
}

TEST_F(ZipHelperTest, ZipWritesToTheGivenPathAndAnEmptyFolderGivesAnEmptyArchive) {
    testing_support::WriteTree(P("data"), {{"a.txt", "A"}});
    fs::create_directories(P("empty"));
    std::vector<bool> outcomes;
    ZipHelper::AsyncZip(P("data/"), P("put/putdata.zip"), [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(WaitFor([&] { return outcomes.size() == 1; }));
    // No folder for the archive yet: the error is reported, nothing is left behind.
    EXPECT_FALSE(outcomes[0]);
    EXPECT_FALSE(fs::exists(P("put")));

    fs::create_directories(P("put"));
    // The same call again with only the folder added, which pins the first failure on the missing
    // folder.
    ZipHelper::AsyncZip(P("data/"), P("put/putdata.zip"), [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(WaitFor([&] { return outcomes.size() == 2; }));
    EXPECT_TRUE(outcomes[1]);
    EXPECT_EQ(SyncUnZip(P("put/putdata.zip"), P("back")).ok, true);
    EXPECT_EQ(Tree(P("back")), (std::map<std::string, std::string>{{"a.txt", "A"}}));

    // An empty folder counts as success and must give an archive that opens, unlike the missing
    // folder in the next test.
    ZipHelper::AsyncZip(P("empty"), "", [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(WaitFor([&] { return outcomes.size() == 3; }));
    EXPECT_TRUE(outcomes[2]);
    auto r = SyncUnZip(P("empty.zip"), P("back2"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(Tree(P("back2")).empty());
}

TEST_F(ZipHelperTest, ZipOfAnEmptyOrMissingFolderReportsFalse) {
    struct Case {
        std::string dir;
        std::string line;
    };
    const Case cases[] = {{"", "==要压缩的文件夹不能为空！"}, {"missing", "==要压缩的文件夹不存在！"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<bool> outcomes;
        // The empty name bypasses P, which would turn it into the data directory itself, a folder
        // that exists.
        ZipHelper::AsyncZip(c.dir.empty() ? "" : P(c.dir), P("x.zip"), [&](bool ok) { outcomes.push_back(ok); });
        ASSERT_TRUE(WaitFor([&] { return !outcomes.empty(); }));
        EXPECT_EQ(outcomes, std::vector<bool>{false});
        // Bad input is logged as a warning, not as an error, which is why this test announces no
        // expected error.
        EXPECT_TRUE(log().Contains("==[ZipHelper]==:  " + c.line, LogLevel::Warning));
        EXPECT_FALSE(fs::exists(P("x.zip")));
    }
}

TEST_F(ZipHelperTest, UnZipSkipsJunkRenamesAndroidAndKeepsTheFirstOfRepeatedNames) {
    // Covers each rule once: Mac metadata, a nested zip and .DS_Store are left out, "Android" is
    // renamed, the repeated name comes second, and the last entry is a bare folder.
    PutZip("in.zip", HandZip({{"__MACOSX/a/._b.txt", "mac"},
                              {"old.zip", "PK"},
                              {"a/b.txt", "b"},
                              {"a/.DS_Store", "junk"},
                              {"Android", "droid"},
                              {"dup.txt", "first"},
                              {"dup.txt", "second"},
                              {"folder/", "", 040755}}));
    auto r = SyncUnZip(P("in.zip"), P("out"));
    // The synchronous form calls back before it returns, on the calling thread.
    ASSERT_EQ(r.calls, 1);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.thread, std::this_thread::get_id());
    EXPECT_EQ(Tree(P("out")),
              (std::map<std::string, std::string>{{"a/b.txt", "b"}, {"ZipAndroid", "droid"}, {"dup.txt", "first"}}));
    // Unpacking does create a folder from its own entry, although packing never writes one for an
    // empty folder.
    EXPECT_TRUE(fs::is_directory(P("out/folder")));
    EXPECT_TRUE(log().Contains("==开始主线程解压!", LogLevel::Warning));
}

TEST_F(ZipHelperTest, UnZipReplacesExistingFilesAndLeavesOthers) {
    // The old text is longer than the new one, so a write that failed to shorten the file would
    // leave a visible tail.
    testing_support::WriteTree(P("out"), {{"a/b.txt", "old old old"}, {"mine.txt", "keep"}});
    PutZip("in.zip", HandZip({{"a/b.txt", "new"}}));
    EXPECT_TRUE(SyncUnZip(P("in.zip"), P("out")).ok);
    EXPECT_EQ(Tree(P("out")), (std::map<std::string, std::string>{{"a/b.txt", "new"}, {"mine.txt", "keep"}}));
}

TEST_F(ZipHelperTest, FilterSelectsEveryMatchingEntryAndStaysForTheSynchronousForm) {
    PutZip("in.zip", HandZip({{"keep/a.txt", "a"}, {"other.txt", "o"}, {"keep/b.txt", "b"}}));
    UnZipResult r;
    // The filter picks entries but does not alter their paths: "keep/" remains part of the
    // unpacked names.
    ZipHelper::AsyncUnZip(P("in.zip"), P("one"), Record(r), "keep");
    ASSERT_TRUE(WaitFor([&] { return r.calls > 0; }));
    EXPECT_TRUE(r.ok);
    const std::map<std::string, std::string> kept = {{"keep/a.txt", "a"}, {"keep/b.txt", "b"}};
    EXPECT_EQ(Tree(P("one")), kept);
    // No filter is given here, yet other.txt stays out, because the one from the asynchronous call
    // is still in force.
    EXPECT_TRUE(SyncUnZip(P("in.zip"), P("two")).ok);
    EXPECT_EQ(Tree(P("two")), kept);
}

TEST_F(ZipHelperTest, RefusedArchivesWriteNothing) {
    std::string big(3000, 'z');
    std::string real;
    {
        testing_support::WriteTree(P("src"), {{"a.txt", std::string(4000, 'a')}, {"b.txt", "b"}});
        // Packs directly on this thread, so the bytes can be read on the next line without
        // stepping frames.
        ASSERT_TRUE(ZipHelper::_ZipFile(P("src"), P("real.zip")));
        real = engine::ReadFile(P("real.zip")).value();
    }
    struct Case {
        const char* what;
        std::string bytes;
    };
    // In most cases a harmless entry precedes the bad one, so unpacking entry by entry before
    // checking the rest would leave it behind. The two cap cases are used again by index at the
    // end of the test, so their positions matter.
    const Case cases[] = {
        {"parent segment", HandZip({{"good.txt", "g"}, {"../evil.txt", "x"}})},
        {"parent segment deeper", HandZip({{"good.txt", "g"}, {"a/../../evil.txt", "x"}})},
        {"absolute name", HandZip({{"good.txt", "g"}, {"/tmp/evil.txt", "x"}})},
        {"backslash", HandZip({{"good.txt", "g"}, {"..\\evil.txt", "x"}})},
        {"drive prefix", HandZip({{"good.txt", "g"}, {"C:evil.txt", "x"}})},
        {"symbolic link", HandZip({{"good.txt", "g"}, {"link", "/etc", 0120777}})},
        {"over the size cap", HandZip({{"good.txt", "g"}, {"big.txt", big}})},
        {"over the entry cap", HandZip({{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}})},
        {"sizes that disagree with the data", HandZip({{"good.txt", "g"}, {"big.txt", std::string(800, 'q'), 0100644, false, true}})},
        {"damaged later entry", HandZip({{"good.txt", "g"}, {"bad.txt", "crc", 0100644, true}})},
        {"a file and a folder of one name", HandZip({{"x", "file"}, {"x/y", "inside"}})},
        {"a folder and then a file of one name", HandZip({{"a/x/y", "inside"}, {"a/x", "file"}})},
        {"truncated", real.substr(0, real.size() / 2)},
        {"not an archive", "hello"},
    };
    // At most 2000 bytes and 4 entries: big.txt has 3000 bytes and the numbered archive has 5
    // entries. The archive with false sizes holds only 801 real bytes, so it is refused for the
    // mismatch and not for its size.
    ZipHelper::SetUnZipLimits(2000, 4);
    ExpectError("==解压错误:");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutZip("in.zip", c.bytes);
        auto r = SyncUnZip(P("in.zip"), P("cos/get/temp"));
        EXPECT_EQ(r.calls, 1);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        // The target did not exist before, so a refusal must not leave even an empty folder. This
        // also gives the next case a fresh start.
        EXPECT_FALSE(fs::exists(P("cos/get/temp")));
        EXPECT_FALSE(fs::exists(P("evil.txt")));
        // Where "../evil.txt" would land when resolved against cos/get/temp.
        EXPECT_FALSE(fs::exists(P("cos/get/evil.txt")));
        EXPECT_FALSE(fs::exists("/tmp/evil.txt"));
        EXPECT_TRUE(log().Contains("==解压错误:" + r.error, LogLevel::Error));
    }
    // The same archives within the caps unpack, so the caps are what refused them.
    ZipHelper::SetUnZipLimits(ZipHelper::kDefaultMaxUnZipBytes, ZipHelper::kDefaultMaxUnZipEntries);
    PutZip("in.zip", cases[6].bytes);
    EXPECT_TRUE(SyncUnZip(P("in.zip"), P("ok1")).ok);
    PutZip("in.zip", cases[7].bytes);
    EXPECT_TRUE(SyncUnZip(P("in.zip"), P("ok2")).ok);
}

TEST_F(ZipHelperTest, MissingArchiveReportsFalseAndCreatesNoFolder) {
    ExpectError("==解压错误:");
    UnZipResult r;
    ZipHelper::AsyncUnZip(P("nowhere.zip"), P("target"), Record(r));
    ASSERT_TRUE(WaitFor([&] { return r.calls > 0; }));
    EXPECT_FALSE(r.ok);
    // The message has to name the archive, since the callback receives nothing else to identify
    // it.
    EXPECT_NE(r.error.find("nowhere.zip"), std::string::npos);
    EXPECT_FALSE(fs::exists(P("target")));
}

TEST_F(ZipHelperTest, LinksAlreadyInTheTargetDoNotLeadOutOfIt) {
    ExpectError("==解压错误:");
    fs::create_directories(P("outside"));
    fs::create_directories(P("target"));
    // The link stands inside the target but points at a sibling folder. The entry name
    // "link/evil.txt" is harmless as text, so only a look at the disk reveals where it leads.
    fs::create_directory_symlink(P("outside"), P("target/link"));
    PutZip("in.zip", HandZip({{"good.txt", "g"}, {"link/evil.txt", "x"}}));
    auto r = SyncUnZip(P("in.zip"), P("target"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(fs::is_empty(P("outside")));
    // The folder existed before, so it stays, with nothing new in it.
    EXPECT_EQ(Tree(P("target")), (std::map<std::string, std::string>{}));
    // Tree neither follows nor lists the link, so counting direct children shows that it is the
    // one thing there.
    EXPECT_EQ(std::distance(fs::directory_iterator(P("target")), fs::directory_iterator()), 1);
}

TEST_F(ZipHelperTest, OverlappingCallsEachCompleteOnceWithTheirOwnSettings) {
    PutZip("a.zip", HandZip({{"from_a.txt", "a"}}));
    PutZip("b.zip", HandZip({{"from_b.txt", "b"}}));
    testing_support::WriteTree(P("dir1"), {{"one.txt", "1"}});
    testing_support::WriteTree(P("dir2"), {{"two.txt", "2"}});
    // Declared outside the inner scope because the callbacks write to them long after that scope
    // has closed.
    UnZipResult first, second;
    std::vector<bool> zipFirst, zipSecond;
    {
        RunnerBlock block;
        // Requests of both kinds are issued before anything is waited for. Each has its own source
        // and target, so settings shared between calls would put a file in the wrong place.
        ZipHelper::AsyncUnZip(P("a.zip"), P("ta"), Record(first));
        ZipHelper::AsyncUnZip(P("b.zip"), P("tb"), Record(second));
        ZipHelper::AsyncZip(P("dir1"), P("z1.zip"), [&](bool ok) { zipFirst.push_back(ok); });
        ZipHelper::AsyncZip(P("dir2"), P("z2.zip"), [&](bool ok) { zipSecond.push_back(ok); });
    }
    ASSERT_TRUE(WaitFor([&] { return first.calls && second.calls && zipFirst.size() && zipSecond.size(); }));
    // A few further frames give a repeated callback the chance to arrive before the counts are
    // checked.
    Step(3);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(first.ok && second.ok);
    EXPECT_EQ(Tree(P("ta")), (std::map<std::string, std::string>{{"from_a.txt", "a"}}));
    EXPECT_EQ(Tree(P("tb")), (std::map<std::string, std::string>{{"from_b.txt", "b"}}));
    EXPECT_EQ(zipFirst, (std::vector<bool>{true}));
    EXPECT_EQ(zipSecond, (std::vector<bool>{true}));
    EXPECT_TRUE(fs::exists(P("z1.zip")));
    EXPECT_TRUE(fs::exists(P("z2.zip")));
}

TEST_F(ZipHelperTest, AFileWhereTheArchiveNeedsAFolderIsRefusedBeforeWriting) {
    ExpectError("==解压错误:");
    // Here x is a file on disk while the archive needs it as a folder. good.txt comes earlier in
    // the archive, so its absence afterwards shows that nothing was written before the clash was
    // found.
    testing_support::WriteTree(P("target"), {{"x", "mine"}});
    PutZip("in.zip", HandZip({{"good.txt", "g"}, {"x/y", "inside"}}));
    auto r = SyncUnZip(P("in.zip"), P("target"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Tree(P("target")), (std::map<std::string, std::string>{{"x", "mine"}}));
}

// Every cap at its limit and one over; the total is what a bomb of many small entries runs into.
TEST_F(ZipHelperTest, UnpackCapsHoldAtTheirLimitsAndRefuseOneOver) {
    struct Case {
        const char* what;
        std::vector<RawEntry> entries;
        bool ok;
    };
    const std::string q(300, 'q');
    const Case cases[] = {
        {"one entry at the byte cap", {{"a", std::string(1000, 'a')}}, true},
        {"one entry one byte over", {{"a", std::string(1001, 'a')}}, false},
        {"entries summing to the byte cap", {{"a", std::string(400, 'a')}, {"b", q}, {"c", q}}, true},
        {"entries each under the cap summing one over", {{"a", std::string(400, 'a')}, {"b", q}, {"c", q + "q"}}, false},
        {"many small entries over the total", {{"a", q}, {"b", q}, {"c", q}, {"d", q}}, false},
        {"entries at the entry cap", {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}}, true},
        {"one entry over the entry cap", {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}}, false},
    };
    ZipHelper::SetUnZipLimits(1000, 4);
    ExpectError("==解压错误:");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = "out" + std::to_string(n++);
        PutZip("in.zip", HandZip(c.entries));
        auto r = SyncUnZip(P("in.zip"), P(target));
        EXPECT_EQ(r.ok, c.ok) << r.error;
        if (c.ok) {
            EXPECT_EQ(Tree(P(target)).size(), c.entries.size());
        } else {
            EXPECT_FALSE(fs::exists(P(target)));
        }
    }
    ZipHelper::SetUnZipLimits(ZipHelper::kDefaultMaxUnZipBytes, ZipHelper::kDefaultMaxUnZipEntries);
}

// Names that stay inside the target unpack where they say; any that could leave it refuses the archive.
TEST_F(ZipHelperTest, EntryNamesStayInsideTheTarget) {
    struct Case {
        std::string name;
        bool ok;
    };
    const Case cases[] = {
        {"plain.txt", true},     {"a/b/c.txt", true},  {"a..b", true},         {"..a", true},
        {"a/..b/c", true},       {"", false},          {"..", false},          {"../x", false},
        {"a/..", false},         {"a/../x", false},    {"./../x", false},      {"/x", false},
        {"a\\b", false},         {"..\\x", false},     {"C:x", false},         {"C:/x", false},
    };
    ExpectError("==解压错误:");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("name '" + c.name + "'");
        const std::string target = "t" + std::to_string(n++) + "/in";
        PutZip("in.zip", HandZip({{"good.txt", "g"}, {c.name, "x"}}));
        auto r = SyncUnZip(P("in.zip"), P(target));
        EXPECT_EQ(r.ok, c.ok) << r.error;
        if (c.ok) {
            EXPECT_EQ(Tree(P(target)), (std::map<std::string, std::string>{{"good.txt", "g"}, {c.name, "x"}}));
        } else {
            EXPECT_FALSE(fs::exists(P(target)));
        }
        EXPECT_EQ(Tree(P("t" + std::to_string(n - 1))).size(), c.ok ? 2u : 0u) << "nothing beside the target";
    }
}

}  // namespace
