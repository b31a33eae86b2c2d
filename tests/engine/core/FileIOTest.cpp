#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/Player.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Watches the writer's system calls: each is recorded with what it names, then done for real.
// A gate can hold the writer inside the first fsync of a chosen file, so changes pile up behind it.
struct CallLog {
    std::mutex mutex;
    std::condition_variable released;
    std::vector<std::string> calls;
    std::vector<std::string> fdNames = std::vector<std::string>(4096);
    std::vector<std::thread::id> fsyncThreads;
    std::string holdAt;
    bool held = false, open = true;

    void Add(std::string call) {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(std::move(call));
    }
};
CallLog* g_log = nullptr;

std::string Rel(const std::string& path) { return fs::path(path).filename().string(); }

int LoggedOpen(const char* path, int flags, mode_t mode) {
    int fd = engine::DefaultFileSyscalls().open(path, flags, mode);
    if (fd >= 0 && fd < 4096) {
        std::lock_guard<std::mutex> lock(g_log->mutex);
        g_log->fdNames[static_cast<size_t>(fd)] = Rel(path);
    }
    if (flags & O_CREAT) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "%03o", static_cast<unsigned>(mode));
        g_log->Add(std::string("create ") + Rel(path) + " " + octal);
    }
    return fd;
}

int LoggedFsync(int fd) {
    std::string name;
    {
        std::unique_lock<std::mutex> lock(g_log->mutex);
        name = fd >= 0 && fd < 4096 ? g_log->fdNames[static_cast<size_t>(fd)] : "?";
        g_log->fsyncThreads.push_back(std::this_thread::get_id());
        if (!g_log->holdAt.empty() && name == g_log->holdAt && !g_log->held) {
            g_log->held = true;
            g_log->open = false;
            g_log->released.notify_all();
            g_log->released.wait(lock, [] { return g_log->open; });
        }
    }
    g_log->Add("fsync " + name);
    return engine::DefaultFileSyscalls().fsync(fd);
}

int LoggedRename(const char* from, const char* to) {
    g_log->Add("rename " + Rel(from) + " " + Rel(to));
    return engine::DefaultFileSyscalls().rename(from, to);
}

int LoggedMkdir(const char* path, mode_t mode) {
    g_log->Add("mkdir " + Rel(path));
    return engine::DefaultFileSyscalls().mkdir(path, mode);
}

class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &m_log;
        m_saved = engine::SetFileSyscallsForTests({LoggedOpen, LoggedFsync, LoggedRename, LoggedMkdir});
    }
    void TearDown() override {
        Release();
        engine::SetFileSyscallsForTests(m_saved);
        g_log = nullptr;
    }
    std::string P(const std::string& rel) const { return m_dir.path() + "/" + rel; }
    std::string Folder() const { return fs::path(m_dir.path()).filename().string(); }
    std::vector<std::string> Calls() {
        std::lock_guard<std::mutex> lock(m_log.mutex);
        return m_log.calls;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_log.mutex);
        m_log.calls.clear();
    }
    // Holds the writer in the fsync of this file until Release.
    void HoldAt(const std::string& name) {
        std::lock_guard<std::mutex> lock(m_log.mutex);
        m_log.holdAt = name;
    }
    void WaitHeld() {
        std::unique_lock<std::mutex> lock(m_log.mutex);
        m_log.released.wait(lock, [&] { return m_log.held; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_log.mutex);
        m_log.open = true;
        m_log.released.notify_all();
    }
    CallLog m_log;
    engine::FileSyscalls m_saved{};
    testing_support::TempDir m_dir;
};

// The file's bytes are synced before the rename and the folder after it, and new folders are
// synced into their parents before anything goes in them: a power cut leaves the old file or the
// new one. The same holds on the calling thread and on the background writer.
TEST_F(FileIOTest, AWriteSyncsTheFileThenRenamesThenSyncsTheFolder) {
    const std::vector<std::string> expected = {
        "mkdir a",          "fsync " + Folder(), "mkdir b",  "fsync a", "create save.tmp 644", "fsync save.tmp",
        "rename save.tmp save", "fsync b",
    };
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "background writer" : "calling thread");
        fs::remove_all(P("a"));
        Clear();
        if (background) {
            ASSERT_TRUE(engine::WriteFileAtomic(P("a/b/save"), "bytes"));
            engine::FlushFileWrites();
        } else {
            ASSERT_TRUE(engine::WriteFileNow(P("a/b/save"), "bytes"));
        }
        EXPECT_EQ(Calls(), expected);
        EXPECT_EQ(engine::ReadFile(P("a/b/save")), "bytes");
    }
}

// The data folder made at start is synced into its parent, each new level in turn; one that is
// there already costs no sync.
TEST_F(FileIOTest, TheDataFolderIsMadeDurably) {
    ASSERT_TRUE(engine::MakeFolderDurably(P("x/data")));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"mkdir x", "fsync " + Folder(), "mkdir data", "fsync x"}));
    Clear();
    ASSERT_TRUE(engine::MakeFolderDurably(P("x/data")));
    EXPECT_TRUE(Calls().empty());
    std::string error;
    ASSERT_TRUE(engine::WriteFileNow(P("file"), "x"));
    EXPECT_FALSE(engine::MakeFolderDurably(P("file/data"), &error));
    EXPECT_NE(error.find("file"), std::string::npos) << error;
}

// Personal data is never readable by others, not even for the moment between creation and rename.
TEST_F(FileIOTest, PrivateFilesAndTheirFoldersAreTheUsersFromCreation) {
    ASSERT_TRUE(engine::WriteFileNow(P("p/record"), "x", engine::FileAccess::Private));
    EXPECT_EQ(Calls()[2], "create record.tmp 600");
    struct stat st {};
    ASSERT_EQ(::stat(P("p/record").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(P("p").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    // A temporary left by a killed run keeps its old mode unless the write changes it.
    ASSERT_EQ(::close(::open(P("p/second.tmp").c_str(), O_CREAT | O_WRONLY, 0644)), 0);
    ASSERT_EQ(::chmod(P("p/second.tmp").c_str(), 0644), 0);
    ASSERT_TRUE(engine::WriteFileNow(P("p/second"), "x", engine::FileAccess::Private));
    ASSERT_EQ(::stat(P("p/second").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Changes pile up behind a slow write: each file gets its latest content, the files in the order
// their first change came, and a read sees the latest content at once.
TEST_F(FileIOTest, TheWriterKeepsEachFilesLatestContentInOrder) {
    ASSERT_TRUE(engine::WriteFileAtomic(P("slow"), "s1"));
    engine::FlushFileWrites();
    HoldAt("slow.tmp");
    Clear();
    ASSERT_TRUE(engine::WriteFileAtomic(P("slow"), "s2"));
    WaitHeld();
    ASSERT_TRUE(engine::WriteFileAtomic(P("a"), "a1"));
    ASSERT_TRUE(engine::WriteFileAtomic(P("b"), "b1"));
    ASSERT_TRUE(engine::WriteFileAtomic(P("a"), "a2"));
    ASSERT_TRUE(engine::WriteFileAtomic(P("slow"), "s3"));
    ASSERT_TRUE(engine::WriteFileAtomic(P("a"), "a3"));
    engine::RemoveFileAtomic(P("b"));
    ASSERT_TRUE(engine::WriteFileAtomic(P("b"), "b2"));
    ASSERT_TRUE(engine::WriteFileAtomic(P("gone"), "g"));
    engine::RemoveFileAtomic(P("gone"));
    EXPECT_EQ(engine::ReadFile(P("a")), "a3");
    EXPECT_EQ(engine::ReadFile(P("slow")), "s3");
    EXPECT_EQ(engine::ReadFile(P("b")), "b2");
    EXPECT_FALSE(engine::ReadFile(P("gone")));
    EXPECT_FALSE(engine::FileExists(P("gone")));
    EXPECT_FALSE(fs::exists(P("a"))) << "nothing but the held write has reached the disk";
    Release();
    engine::FlushFileWrites();

    std::vector<std::string> renames;
    for (const auto& call : Calls())
        if (call.rfind("rename ", 0) == 0) renames.push_back(call);
    EXPECT_EQ(renames, (std::vector<std::string>{"rename slow.tmp slow", "rename a.tmp a", "rename b.tmp b",
                                                 "rename slow.tmp slow"}));
    EXPECT_EQ(engine::ReadFile(P("a")), "a3");
    EXPECT_EQ(engine::ReadFile(P("b")), "b2");
    EXPECT_EQ(engine::ReadFile(P("slow")), "s3");
    EXPECT_FALSE(fs::exists(P("gone")));
}

// The frame never waits for the disk: every sync of a write handed over happens on the writer.
TEST_F(FileIOTest, TheCallingThreadNeverSyncs) {
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(engine::WriteFileAtomic(P("f" + std::to_string(i % 3)), "x"));
    engine::AppendFile(P("lines"), "line\n");
    engine::FlushFileWrites();
    std::lock_guard<std::mutex> lock(m_log.mutex);
    ASSERT_FALSE(m_log.fsyncThreads.empty());
    for (const auto& id : m_log.fsyncThreads) EXPECT_NE(id, std::this_thread::get_id());
}

// Appended lines are synced when flushed (quit, pause) and at rotation, before the move.
TEST_F(FileIOTest, AppendedLinesAreSyncedAtFlushAndAtRotation) {
    engine::AppendFile(P("events"), "one\n", 8);
    engine::AppendFile(P("events"), "two\n", 8);
    engine::FlushFileWrites();
    EXPECT_EQ(engine::ReadFile(P("events")), "one\ntwo\n");
    std::vector<std::string> calls = Calls();
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"fsync events", "fsync " + Folder()}));
    Clear();
    engine::AppendFile(P("events"), "three\n", 8);
    engine::FlushFileWrites();
    calls = Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{"fsync events", "fsync " + Folder(), "rename events events.1"}));
    EXPECT_EQ(engine::ReadFile(P("events.1")), "one\ntwo\n");
    EXPECT_EQ(engine::ReadFile(P("events")), "three\n");
}

int SlowFsync(int fd) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return ::fsync(fd);
}

// Pausing (the app losing focus), Application::Quit and the end of a run each wait until what the
// game saved is on disk: the phone may kill a paused app without another word.
class FlushPoints : public testing_support::TestWorld {};

TEST_F(FlushPoints, PauseQuitAndTheRunsEndWaitForTheDisk) {
    const engine::FileSyscalls saved = engine::SetFileSyscallsForTests(
        {engine::DefaultFileSyscalls().open, SlowFsync, engine::DefaultFileSyscalls().rename,
         engine::DefaultFileSyscalls().mkdir});
    struct Point {
        const char* name;
        std::function<void()> flush;
    } points[] = {
        {"nothing", [] {}},
        {"pause", [&] { player().SetPaused(true); }},
        {"Application::Quit", [] { engine::Application::Quit(); }},
    };
    for (const auto& point : points) {
        SCOPED_TRACE(point.name);
        const std::string path = dataDir() + "/" + point.name;
        ASSERT_TRUE(engine::WriteFileAtomic(path, "saved"));
        point.flush();
        // Straight from the disk, not through the writer's copy.
        EXPECT_EQ(fs::exists(path), std::string(point.name) != "nothing");
    }
    EXPECT_TRUE(player().quitRequested());
    engine::SetFileSyscallsForTests(saved);
}

TEST(FileRead, TheLimitAcceptsItsMaximumAndRefusesOneByteMore) {
    testing_support::TempDir dir;
    const std::string path = dir.path() + "/save";
    ASSERT_TRUE(engine::WriteFileNow(path, std::string(100, 'x')));
    EXPECT_EQ(engine::ReadFileChecked(path, 100).status, engine::ReadStatus::Ok);
    EXPECT_EQ(engine::ReadFileChecked(path, 100).bytes.size(), 100u);
    engine::ReadResult over = engine::ReadFileChecked(path, 99);
    EXPECT_EQ(over.status, engine::ReadStatus::TooLarge);
    EXPECT_EQ(over.bytes, "");
    EXPECT_EQ(over.error, path + ": larger than 99 bytes");
    // Content still with the writer is held to the same limit.
    ASSERT_TRUE(engine::WriteFileAtomic(path, std::string(101, 'x')));
    EXPECT_EQ(engine::ReadFileChecked(path, 100).status, engine::ReadStatus::TooLarge);
    engine::FlushFileWrites();

    EXPECT_EQ(engine::ReadFileChecked(dir.path() + "/none").status, engine::ReadStatus::Missing);
    EXPECT_EQ(engine::ReadFileChecked(dir.path()).status, engine::ReadStatus::NotAFile);
}

// Once a flush has returned, the bytes survive a kill of the process straight after.
TEST(FileWriterDeathTest, AKillRightAfterAFlushFindsTheBytesOnDisk) {
    // Forked: the child starts a writer of its own (the parent's thread does not cross a fork).
    testing_support::TempDir dir;
    const std::string path = dir.path() + "/save";
    const std::string bytes(100000, 'k');
    EXPECT_EXIT(
        {
            for (int i = 0; i < 50; ++i) engine::WriteFileAtomic(path, bytes.substr(0, 1000 * i));
            engine::WriteFileAtomic(path, bytes);
            engine::FlushFileWrites();
            ::kill(::getpid(), SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    auto kept = engine::ReadFile(path);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), bytes.size());
    EXPECT_TRUE(*kept == bytes);
}

}  // namespace
