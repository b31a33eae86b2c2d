// The cloud restore: what the archive holds, both archive layouts, and a restore cut short.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <set>

#include "app/Startup.h"
#include "services/cloud/CosRestoreJournal.h"
#include "services/cloud/CosZipUtil.h"
#include "tests/services/cloud/CosWorld.h"

namespace {

namespace fs = std::filesystem;

// Builds a small save set, packs it or restores another set over it, and compares the whole file
// tree afterwards. Unpacked supplies the archive's content as a plain folder, so the restore tests
// call MoveData directly and need no zip or download. The move hook lets a test stop a restore
// after a chosen number of moves, by ending the process or by throwing. After either stop the tree
// must equal the one recorded before the restore, with no journal left behind.
class CosRestoreTest : public testing_support::CosWorld {
protected:
    void SetUp() override {
        CosWorld::SetUp();
        mgr().Init(CosProjectName::other, Root() + "/kestrel", CosRegionType::CN);
    }
    void TearDown() override {
        // The hook outlives the test that set it. Left in place, it would still throw "disk full"
        // in a later test's restore.
        CosZipUtil::SetMoveHookForTests(nullptr);
        app::Startup::ResetForTests();
        CosWorld::TearDown();
    }
    // The set spans every place a restore touches: loose files at the root, the record, database
    // and notes under kestrel, and a Backup folder. Fixed contents let each loop round start from
    // the same tree.
    void WriteSaves() {
        Write("Setting", "\xEF\xBB\xBF{\"keys\":[\"Gold\"],\"values\":[\"5\"]}");
        Write("Mission1", "\xEF\xBB\xBF{\"keys\":[\"Door\"],\"values\":[\"1\"]}");
        Write("Mission1Bag", "\xEF\xBB\xBF{\"target\":[\"Broom\"]}");
        Write("GameTips", "\xEF\xBB\xBF{\"target\":[\"Tip1\"]}");
        Write("kestrel/kestrel.data", R"({"tkId":"t","gameTotalTime":40})");
        // The length is given because the text holds a zero byte. Without it the string would stop
        // after the first 15 characters and lose the last three bytes.
        Write("kestrel/db/data.db", std::string("SQLite format 3\0\x01\x02", 18));
        Write("kestrel/data/chapter/notes.txt", "deep file");
        Write("Backup/Setting", "old backup");
    }
    // An unpacked archive: the data folder's entries under dataPrefix, the save files under savesPrefix.
    std::string Unpacked(const std::string& dataPrefix, const std::string& savesPrefix) {
        const std::string dir = Root() + "/unpacked";
        // A restore moves pieces out of this folder, and a stopped one leaves it half empty, so
        // each call rebuilds it from nothing.
        fs::remove_all(dir);
        auto put = [&](const std::string& rel, const std::string& bytes) {
            fs::create_directories(fs::path(dir + "/" + rel).parent_path());
            std::ofstream(dir + "/" + rel, std::ios::binary) << bytes;
        };
        put(savesPrefix + "Setting", "restored setting");
        put(savesPrefix + "Mission2", "restored chapter 2");
        put(dataPrefix + "kestrel.data", "restored record");
        put(dataPrefix + "data/chapter/notes.txt", "restored notes");
        return dir;
    }
    // What a restore of Unpacked leaves: the archive's saves replace the current set, Backup is emptied.
    static std::map<std::string, std::string> Restored() {
        // Mission1, Mission1Bag and GameTips are gone because the archive has no such files. The
        // database keeps its old bytes because the archive brings none to replace it.
        return {{"Setting", "restored setting"},
                {"Mission2", "restored chapter 2"},
                {"kestrel/kestrel.data", "restored record"},
                {"kestrel/db/data.db", std::string("SQLite format 3\0\x01\x02", 18)},
                {"kestrel/data/chapter/notes.txt", "restored notes"}};
    }
    // Returns a set, so the order in which entries were packed does not matter to the comparison.
    std::set<std::string> ArchiveEntries(const std::string& path) {
        std::set<std::string> names;
        int err = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
        EXPECT_NE(z, nullptr) << path;
        // ASSERT macros need a void function, so a failed open is recorded by the EXPECT above and
        // the empty set is returned by hand.
        if (!z) return names;
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names.insert(zip_get_name(z, i, 0));
        zip_discard(z);
        return names;
    }
    // The optional tells "not answered yet" from "answered false", so Wait ends on either result.
    // With no answer at all the function records a failure and returns false.
    bool Zip(bool isLog) {
        std::optional<bool> ok;
        CosZipUtil::ZipData([&](bool r) { ok = r; }, isLog);
        EXPECT_TRUE(Wait([&] { return ok.has_value(); }));
        return ok.value_or(false);
    }
};

TEST_F(CosRestoreTest, ArchiveHoldsOnlyWhatARestoreWritesBackAtItsTop) {
    WriteSaves();
    Write("prefs.json", R"({"AuthenticationIdNumber":"110101200001011234"})");
    Write("kestrel_game.log", "the engine's log");
    Write("Setting.damaged-1", "a damaged copy");
    Write("kestrel/kestrel.data.damaged-1", "a damaged record");
    Write("kestrel/CrashLog/crash-1.log", "trace");
    Write("cos_temp/get/cosdata.zip", "an earlier download");
    ASSERT_TRUE(Zip(false));
    // Entries from the data folder lose their kestrel/ prefix, so kestrel/db/data.db is packed as
    // db/data.db. Backup/Setting from WriteSaves must stay out too, along with the files added
    // above.
    EXPECT_EQ(ArchiveEntries(Root() + "/cos_temp/put/putdata.zip"),
              (std::set<std::string>{"Setting", "Mission1", "Mission1Bag", "GameTips", "kestrel.data", "db/data.db",
                                     "data/chapter/notes.txt"}));
    ASSERT_TRUE(Zip(true));
    EXPECT_EQ(ArchiveEntries(Root() + "/cos_temp/putlog/putlog.zip"), std::set<std::string>{"crash-1.log"});
}

struct LayoutCase {
    // Becomes the suffix of the generated test name, so it must be unique and use only letters,
    // digits or underscores.
    const char* name;
    const char* dataPrefix;
    const char* savesPrefix;
};

// WithParamInterface adds just the parameter, since the fixture already brings the test base
// class.
class CosRestoreLayouts : public CosRestoreTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CosRestoreLayouts, RestoreEachPieceWhereItCameFrom) {
    const auto& c = GetParam();
    WriteSaves();
    std::string error;
    // With "kestrel/" and "saves/" the record lies at kestrel/kestrel.data and the settings at
    // saves/Setting. With empty prefixes both lie at the top. Either way the same tree must
    // result.
    ASSERT_TRUE(CosZipUtil::MoveData(Unpacked(c.dataPrefix, c.savesPrefix), error)) << error;
    EXPECT_EQ(Tree(), Restored());
    // Restored has no entry for Backup, so the tree comparison alone would not show that the
    // emptied folder still exists.
    EXPECT_TRUE(fs::is_directory(fs::path(Root()) / "Backup"));
    EXPECT_FALSE(CosRestoreJournal::Exists());
    EXPECT_FALSE(fs::exists(CosRestoreJournal::AsideDir()));
}

INSTANTIATE_TEST_SUITE_P(Cases, CosRestoreLayouts,
                         ::testing::Values(LayoutCase{"topLevel", "", ""}, LayoutCase{"earlierFolders", "kestrel/", "saves/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CosRestoreTest, ArchiveWithNoSaveDataIsRefused) {
    WriteSaves();
    auto before = Tree();
    fs::create_directories(Root() + "/unpacked");
    std::ofstream(Root() + "/unpacked/prefs.json") << "{}";
    std::string error;
    EXPECT_FALSE(CosZipUtil::MoveData(Root() + "/unpacked", error));
    EXPECT_EQ(error, "the archive holds no save data");
    EXPECT_EQ(Tree(), before);
}

// The restore runs in a child process that dies after its move K (0: once the journal is
// written); the next start puts every save back byte for byte.
TEST_F(CosRestoreTest, RestoreKilledAtEveryMoveIsUndoneByTheNextStart) {
    // Differs from the child's 0 for a finished restore and 1 for a failed one, so the parent can
    // tell a planned kill from a real error.
    constexpr int kKilled = 77;
    int finishedAt = -1;
    // The bound of 64 only stops a runaway loop. If no round finishes, finishedAt stays -1 and the
    // last check fails.
    for (int k = 0; k < 64 && finishedAt < 0; ++k) {
        SCOPED_TRACE("killed after move " + std::to_string(k));
        WriteSaves();
        const auto before = Tree();
        const std::string unpacked = Unpacked("", "");
        // The child gets its own copy of memory but shares the files on disk. Its hook therefore
        // never reaches the parent, while its half-done moves do.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CosZipUtil::SetMoveHookForTests([k](int moves) {
                // _exit skips destructors and exit handlers, so nothing gets to tidy up, much as
                // in a sudden kill.
                if (moves == k) _exit(kKilled);
            });
            std::string error;
            _exit(CosZipUtil::MoveData(unpacked, error) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The exit status means something only after a normal exit. A child ended by a signal
        // fails here.
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 0) {
            finishedAt = k;
            EXPECT_EQ(Tree(), Restored());
            EXPECT_FALSE(CosRestoreJournal::Exists());
            break;
        }
        ASSERT_EQ(WEXITSTATUS(status), kKilled);
        ASSERT_TRUE(CosRestoreJournal::Exists());
        // Drops the warning of the previous round, so the check below can only match one logged by
        // this start.
        log().Clear();
        app::Startup::BeforeSceneLoad();
        EXPECT_EQ(Tree(), before);
        EXPECT_FALSE(CosRestoreJournal::Exists());
        EXPECT_FALSE(fs::exists(CosRestoreJournal::AsideDir()));
        EXPECT_TRUE(log().Contains("an unfinished cloud restore was undone", engine::LogLevel::Warning));
    }
    // Seven pieces go aside and five are placed.
    EXPECT_EQ(finishedAt, 13);
}

// A move that fails at any point undoes the moves before it, in the same run.
TEST_F(CosRestoreTest, RestoreFailingAtAnyMovePutsEverythingBack) {
    // Starts at 1 because 0 comes before any move. Twelve is the last move, so even a restore with
    // every piece in place is undone.
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE("failed after move " + std::to_string(k));
        WriteSaves();
        const auto before = Tree();
        CosZipUtil::SetMoveHookForTests([k](int moves) {
            if (moves == k) throw std::runtime_error("disk full");
        });
        std::string error;
        EXPECT_FALSE(CosZipUtil::MoveData(Unpacked("", ""), error));
        // The exception does not leave MoveData. Its text comes back through the error argument.
        EXPECT_EQ(error, "disk full");
        EXPECT_EQ(Tree(), before);
        EXPECT_FALSE(CosRestoreJournal::Exists());
    }
}

TEST_F(CosRestoreTest, UnreadableJournalLeavesTheAsideCopiesAndBlocksTheNextRestore) {
    WriteSaves();
    // The JSON is cut off, so the journal cannot say where the aside copy belongs.
    Write("cos_temp/restore.journal", "{\"pieces\":[");
    Write("cos_temp/restore-aside/0", "the player's Setting");
    ExpectError("cannot be read");
    EXPECT_FALSE(CosRestoreJournal::RollBackUnfinished());
    EXPECT_EQ(Read("cos_temp/restore-aside/0"), "the player's Setting");
    std::string error;
    // The aside file may be the only copy of the player's save, so a new restore must stop before
    // it touches that folder.
    EXPECT_FALSE(CosZipUtil::MoveData(Unpacked("", ""), error));
    EXPECT_EQ(Read("cos_temp/restore-aside/0"), "the player's Setting");
}

}  // namespace
