#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <filesystem>
#include <mutex>
#include <set>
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

// Set to fail the syncs of the file or folder of that name, as a failing disk does.
std::string g_failSyncOf;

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
    if (!g_failSyncOf.empty() && name == g_failSyncOf) {
        errno = EIO;
        return -1;
    }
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

std::string NameOf(int fd) {
    std::lock_guard<std::mutex> lock(g_log->mutex);
    return fd >= 0 && fd < 4096 ? g_log->fdNames[static_cast<size_t>(fd)] : "?";
}

int LoggedFdatasync(int fd) {
    const std::string name = NameOf(fd);
    g_log->Add("fdatasync " + name);
    if (!g_failSyncOf.empty() && name == g_failSyncOf) {
        errno = EIO;
        return -1;
    }
    return engine::DefaultFileSyscalls().fdatasync(fd);
}

// Set to refuse the swap as a file system without it does.
int g_exchangeRefusal = 0;

int LoggedExchange(const char* from, const char* to) {
    g_log->Add("exchange " + Rel(from) + " " + Rel(to));
    if (g_exchangeRefusal) {
        errno = g_exchangeRefusal;
        return -1;
    }
    return engine::DefaultFileSyscalls().exchange(from, to);
}

ssize_t LoggedPwrite(int fd, const void* bytes, size_t count, off_t offset) {
    g_log->Add("pwrite " + NameOf(fd));
    return engine::DefaultFileSyscalls().pwrite(fd, bytes, count, offset);
}

engine::FileSyscalls LoggedCalls() {
    return {LoggedOpen, LoggedFsync, LoggedRename, LoggedMkdir, LoggedFdatasync, LoggedExchange, LoggedPwrite};
}

class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &m_log;
        m_saved = engine::SetFileSyscallsForTests(LoggedCalls());
    }
    void TearDown() override {
        Release();
        engine::SetFileSyscallsForTests(m_saved);
        g_log = nullptr;
        g_exchangeRefusal = 0;
        g_failSyncOf.clear();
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

// The file's bytes are synced before the rename (or the swap) and the folder after it, and new
// folders are synced into their parents before anything goes in them: a power cut leaves the old
// file or the new one. The background writer swaps the file with its temp, so the file's previous
// inode becomes the temp the next write rewrites in place (one sync of the data, no new inode); the
// calling thread writes a fresh temp each time.
TEST_F(FileIOTest, AWriteSyncsTheFileThenRenamesThenSyncsTheFolder) {
    const std::vector<std::string> folders = {"mkdir a", "fsync " + Folder(), "mkdir b", "fsync a"};
    const std::vector<std::string> fresh = {"create save.tmp 644", "fsync save.tmp"};
    auto join = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const std::vector<std::string> rename = {"rename save.tmp save", "fsync b"};
    const std::vector<std::string> swap = {"exchange save.tmp save", "fsync b"};
    const std::vector<std::string> inPlace = {"pwrite save.tmp", "fdatasync save.tmp"};
    struct Case {
        const char* name;
        bool background;
        std::vector<std::vector<std::string>> writes;
    } cases[] = {
        {"calling thread", false, {join({folders, fresh, rename}), join({fresh, rename})}},
        {"background writer",
         true,
         {join({folders, fresh, {"exchange save.tmp save"}, rename}), join({fresh, swap}), join({inPlace, swap}),
          join({inPlace, swap})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(P("a"));
        for (size_t i = 0; i < c.writes.size(); ++i) {
            SCOPED_TRACE(i);
            Clear();
            // Each shorter than the last: the rewrite in place cuts the temp to the new size.
            const std::string bytes = std::string(9 - 2 * i, static_cast<char>('a' + i));
            if (c.background) {
                ASSERT_TRUE(engine::WriteFileAtomic(P("a/b/save"), bytes));
                engine::FlushFileWrites();
            } else {
                ASSERT_TRUE(engine::WriteFileNow(P("a/b/save"), bytes));
            }
            EXPECT_EQ(Calls(), c.writes[i]);
            EXPECT_EQ(engine::ReadFile(P("a/b/save")), bytes);
        }
    }
}

bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

void WriteRaw(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The temp a swap kept is rewritten in place only while it is the inode the writer left there and
// no reader holds it open from when it was the file; otherwise it goes and a fresh temp is written,
// and whatever the name led to stays as it was.
TEST_F(FileIOTest, TheKeptTempIsRewrittenOnlyWhileItIsTheWritersOwn) {
    int readerFd = -1;
    struct Case {
        const char* name;
        std::function<bool(const std::string& tmp)> spoil;  // false: cannot be set up here
        bool inPlace;
        std::function<void()> check;
    } cases[] = {
        {"untouched", [](const std::string&) { return true; }, true, [] {}},
        {"removed", [](const std::string& tmp) { return fs::remove(tmp); }, false, [] {}},
        // Made before the kept inode goes, so its number is another.
        {"replaced by another file",
         [](const std::string& tmp) {
             WriteRaw(tmp + ".new", "another");
             fs::rename(tmp + ".new", tmp);
             return true;
         },
         false, [] {}},
        {"another mode",
         [](const std::string& tmp) {
             fs::permissions(tmp, fs::perms(0640));
             return true;
         },
         false, [] {}},
        // Only where the tests may give a file away (as root).
        {"another owner", [](const std::string& tmp) { return ::chown(tmp.c_str(), 65534, 65534) == 0; }, false,
         [] {}},
        {"linked elsewhere", [&](const std::string& tmp) { return ::link(tmp.c_str(), P("link").c_str()) == 0; },
         false, [&] { EXPECT_EQ(engine::ReadFile(P("link")), "one"); }},
        {"a link to a file outside",
         [&](const std::string& tmp) {
             WriteRaw(P("outside"), "outside");
             fs::remove(tmp);
             fs::create_symlink(P("outside"), tmp);
             return true;
         },
         false, [&] { EXPECT_EQ(engine::ReadFile(P("outside")), "outside"); }},
        {"held by a reader",
         [&](const std::string& tmp) {
             readerFd = ::open(tmp.c_str(), O_RDONLY);
             return ::flock(readerFd, LOCK_SH) == 0;
         },
         false,
         [&] {
             char bytes[16] = {};
             EXPECT_EQ(::pread(readerFd, bytes, sizeof bytes, 0), 3);
             EXPECT_EQ(std::string(bytes), "one") << "the inode the reader holds is left alone";
             ::close(readerFd);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(P("d"));
        const std::string path = P("d/save"), tmp = path + ".tmp";
        for (const char* bytes : {"one", "two"}) {
            ASSERT_TRUE(engine::WriteFileAtomic(path, bytes));
            engine::FlushFileWrites();
        }
        EXPECT_EQ(engine::ReadFile(tmp), "one") << "the file's previous inode is kept as its temp";
        if (!c.spoil(tmp)) {
            EXPECT_STREQ(c.name, "another owner") << "every other case can be set up anywhere";
            continue;
        }
        Clear();
        ASSERT_TRUE(engine::WriteFileAtomic(path, "three, longer"));
        engine::FlushFileWrites();
        const std::vector<std::string> calls = Calls();
        EXPECT_EQ(Has(calls, "pwrite save.tmp"), c.inPlace);
        EXPECT_EQ(Has(calls, "create save.tmp 644"), !c.inPlace);
        EXPECT_EQ(engine::ReadFile(path), "three, longer");
        EXPECT_EQ(engine::ReadFile(tmp), "two");
        c.check();
    }
}

// Until the folder's sync makes a swap durable, a power cut may undo it and leave the temp as the
// file on disk: after a failed folder sync the next write leaves that inode alone.
TEST_F(FileIOTest, AfterAFailedFolderSyncTheTempIsNotRewritten) {
    ASSERT_TRUE(engine::WriteFileAtomic(P("save"), "one"));
    engine::FlushFileWrites();
    g_failSyncOf = Folder();
    ASSERT_TRUE(engine::WriteFileAtomic(P("save"), "two"));
    engine::FlushFileWrites();
    g_failSyncOf.clear();
    Clear();
    ASSERT_TRUE(engine::WriteFileAtomic(P("save"), "three"));
    engine::FlushFileWrites();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"create save.tmp 644", "fsync save.tmp", "exchange save.tmp save",
                                                 "fsync " + Folder()}));
    EXPECT_EQ(engine::ReadFile(P("save")), "three");
    // Synced once more, the temp is rewritten in place again.
    Clear();
    ASSERT_TRUE(engine::WriteFileAtomic(P("save"), "four"));
    engine::FlushFileWrites();
    EXPECT_TRUE(Has(Calls(), "pwrite save.tmp"));
    EXPECT_EQ(engine::ReadFile(P("save")), "four");
}

// A write that fails once its temp holds the new bytes leaves the file as it was and takes the temp
// away; the next write starts afresh.
TEST_F(FileIOTest, AWriteFailingAfterItsTempIsWrittenLeavesTheFileAndNoTemp) {
    struct Case {
        const char* label;
        int exchangeError;       // the swap refused by the disk, not for want of the call
        const char* failSyncOf;  // the rewritten temp's sync fails
    };
    for (const Case& c : {Case{"swap", EIO, ""}, Case{"sync", 0, "save.tmp"}}) {
        SCOPED_TRACE(c.label);
        for (const char* bytes : {"one", "two"}) ASSERT_TRUE(engine::WriteFileAtomic(P("save"), bytes));
        engine::FlushFileWrites();
        ASSERT_TRUE(engine::WriteFileAtomic(P("save"), "three"));
        engine::FlushFileWrites();
        ASSERT_TRUE(fs::exists(P("save.tmp"))) << "the previous inode is kept";
        g_exchangeRefusal = c.exchangeError;
        g_failSyncOf = c.failSyncOf;
        Clear();
        ASSERT_TRUE(engine::WriteFileAtomic(P("save"), "four"));
        engine::FlushFileWrites();
        EXPECT_TRUE(Has(Calls(), "pwrite save.tmp")) << "the kept temp was the one written";
        EXPECT_EQ(engine::ReadFile(P("save")), "three");
        EXPECT_FALSE(fs::exists(P("save.tmp")));
        g_exchangeRefusal = 0;
        g_failSyncOf.clear();
        ASSERT_TRUE(engine::WriteFileAtomic(P("save"), "five"));
        engine::FlushFileWrites();
        EXPECT_EQ(engine::ReadFile(P("save")), "five");
        engine::RemoveFileAtomic(P("save"));
        engine::FlushFileWrites();
    }
}

// Where the file system has no swap, each write is a fresh temp renamed into place.
TEST_F(FileIOTest, AFileSystemWithoutTheSwapGetsRenames) {
    for (int refusal : {EINVAL, ENOSYS}) {
        SCOPED_TRACE(refusal);
        g_exchangeRefusal = refusal;
        for (const char* bytes : {"one", "two", "three"}) {
            Clear();
            ASSERT_TRUE(engine::WriteFileAtomic(P("save"), bytes));
            engine::FlushFileWrites();
            EXPECT_EQ(Calls(), (std::vector<std::string>{"create save.tmp 644", "fsync save.tmp", "exchange save.tmp save",
                                                         "rename save.tmp save", "fsync " + Folder()}));
            EXPECT_EQ(engine::ReadFile(P("save")), bytes);
            EXPECT_FALSE(fs::exists(P("save.tmp")));
        }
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
    // A file once readable by others, rewritten as private through swaps: its old inode, kept as
    // the temp, is not the file's mode and never comes back into place.
    WriteRaw(P("p/third"), "readable");
    ASSERT_EQ(::chmod(P("p/third").c_str(), 0644), 0);
    for (const char* bytes : {"one", "two", "three"}) {
        SCOPED_TRACE(bytes);
        ASSERT_TRUE(engine::WriteFileAtomic(P("p/third"), bytes, engine::FileAccess::Private));
        engine::FlushFileWrites();
        ASSERT_EQ(::stat(P("p/third").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(engine::ReadFile(P("p/third")), bytes);
    }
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

    // The file each move into place (a swap, or the rename after a refused one) was for.
    std::vector<std::string> moved;
    for (const auto& call : Calls()) {
        if (call.rfind("rename ", 0) != 0 && call.rfind("exchange ", 0) != 0) continue;
        const std::string target = call.substr(call.rfind(' ') + 1);
        if (moved.empty() || moved.back() != target) moved.push_back(target);
    }
    EXPECT_EQ(moved, (std::vector<std::string>{"slow", "a", "b", "slow"}));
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
    engine::FileSyscalls slow = engine::DefaultFileSyscalls();
    slow.fsync = SlowFsync;
    const engine::FileSyscalls saved = engine::SetFileSyscallsForTests(slow);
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

// A reader takes the lock the writer holds while it rewrites a temp in place: one that opened that
// inode while it was the file waits and reads the new content whole, never half of it.
TEST(FileReaders, WaitWhileTheWriterRewritesTheirInode) {
    testing_support::TempDir dir;
    const std::string path = dir.path() + "/save", copy = dir.path() + "/copy";
    struct Reader {
        const char* name;
        std::function<std::string()> read;
    } readers[] = {
        {"ReadFileChecked", [&] { return engine::ReadFileChecked(path).bytes; }},
        {"CopyFileNow",
         [&] {
             std::string error;
             EXPECT_TRUE(engine::CopyFileNow(path, copy, true, &error)) << error;
             return engine::ReadFile(copy).value_or("");
         }},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        ASSERT_TRUE(engine::WriteFileNow(path, "the old content"));
        const int fd = ::open(path.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        std::atomic<bool> released{false}, early{false};
        std::string got;
        std::thread thread([&] {
            got = reader.read();
            early = !released;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(::pwrite(fd, "new", 3, 0), 3);
        ASSERT_EQ(::ftruncate(fd, 3), 0);
        released = true;
        ::flock(fd, LOCK_UN);
        thread.join();
        ::close(fd);
        EXPECT_FALSE(early) << "read while the writer held the file";
        EXPECT_EQ(got, "new");
    }
}

// Readers racing a run of rewrites (in place, swapped) only ever see one of the contents written,
// whole.
TEST(FileReaders, RacingRewritesSeeOnlyWholeContents) {
    testing_support::TempDir dir;
    const std::string path = dir.path() + "/save";
    std::vector<std::string> contents;
    for (int i = 0; i < 4; ++i) contents.push_back(std::string(20000 + 7000 * i, static_cast<char>('a' + i)));
    const std::set<std::string> written(contents.begin(), contents.end());
    ASSERT_TRUE(engine::WriteFileNow(path, contents[0]));
    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, torn{0};
    auto check = [&](const std::string& bytes) {
        ++reads;
        if (!written.count(bytes)) ++torn;
    };
    std::vector<std::thread> readers;
    readers.emplace_back([&] {
        while (!done) check(engine::ReadFileChecked(path).bytes);
    });
    readers.emplace_back([&] {
        const std::string copy = dir.path() + "/copy";
        while (!done)
            if (engine::CopyFileNow(path, copy)) check(engine::ReadFile(copy).value_or(""));
    });
    for (int n = 1; n <= 200; ++n) {
        ASSERT_TRUE(engine::WriteFileAtomic(path, contents[static_cast<size_t>(n) % contents.size()]));
        engine::FlushFileWrites();
    }
    done = true;
    for (auto& reader : readers) reader.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(engine::ReadFile(path), contents[200 % contents.size()]);
}

// Where a test kills the writer in the middle of a rewrite in place.
enum class KillAt { Pwrite, Fdatasync, Exchange };
KillAt g_killAt = KillAt::Pwrite;

ssize_t KillingPwrite(int fd, const void* bytes, size_t count, off_t offset) {
    if (g_killAt == KillAt::Pwrite) {
        engine::DefaultFileSyscalls().pwrite(fd, bytes, count / 2, offset);
        ::kill(::getpid(), SIGKILL);
    }
    return engine::DefaultFileSyscalls().pwrite(fd, bytes, count, offset);
}

int KillingFdatasync(int fd) {
    if (g_killAt == KillAt::Fdatasync) ::kill(::getpid(), SIGKILL);
    return engine::DefaultFileSyscalls().fdatasync(fd);
}

int KillingExchange(const char* from, const char* to) {
    if (g_killAt == KillAt::Exchange) ::kill(::getpid(), SIGKILL);
    return engine::DefaultFileSyscalls().exchange(from, to);
}

// A kill during a rewrite in place leaves the last written file whole: the torn bytes are only
// ever in the temp, which the next start removes.
TEST(FileWriterDeathTest, AKillDuringARewriteInPlaceLeavesTheLastFileWhole) {
    const std::string last(100000, 'l');
    for (KillAt at : {KillAt::Pwrite, KillAt::Fdatasync, KillAt::Exchange}) {
        SCOPED_TRACE(static_cast<int>(at));
        testing_support::TempDir dir;
        const std::string path = dir.path() + "/save";
        EXPECT_EXIT(
            {
                engine::WriteFileAtomic(path, std::string(80000, 'f'));
                engine::FlushFileWrites();
                engine::WriteFileAtomic(path, last);
                engine::FlushFileWrites();
                engine::FileSyscalls calls = engine::DefaultFileSyscalls();
                calls.pwrite = KillingPwrite;
                calls.fdatasync = KillingFdatasync;
                calls.exchange = KillingExchange;
                g_killAt = at;
                engine::SetFileSyscallsForTests(calls);
                engine::WriteFileAtomic(path, std::string(60000, 'n'));
                engine::FlushFileWrites();
                std::exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        auto kept = engine::ReadFile(path);
        ASSERT_TRUE(kept);
        EXPECT_TRUE(*kept == last) << kept->size() << " bytes";
        EXPECT_EQ(engine::RemoveStaleTemporaries(dir.path()), 1u) << "the temp the kill left";
        EXPECT_TRUE(engine::ReadFile(path) == last);
    }
}

}  // namespace
