#include "engine/core/FileIO.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/BackgroundWriter.h"
#include "engine/core/Debug.h"
#include "engine/core/FileSyncing.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PerRun.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

int RealOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int RealExchange(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE);
}

FileSyscalls RealCalls() { return {RealOpen, ::fsync, ::rename, ::mkdir, ::fdatasync, RealExchange, ::pwrite}; }

// Swapped only while the writer is idle (after a flush), so its lock orders the swap before any use.
FileSyscalls g_calls = RealCalls();
FileSyscalls Calls() { return g_calls; }

std::string Why(const std::string& path, int err) { return path + ": " + std::strerror(err); }

std::string TempOf(const std::string& path) { return path + ".tmp"; }

// The inode a swap left as a file's temp. Until the folder's sync it may still be the file on
// disk, so only a durable one is rewritten in place.
struct KeptTemp {
    dev_t dev = 0;
    ino_t ino = 0;
    mode_t mode = 0;  // the file's mode, which the rewritten temp must have to take its place
    FileAccess access = FileAccess::Shared;
    bool durable = false;
};

// What this process kept, by file; anything else found at a temp's name is never rewritten.
class KeptTemps {
public:
    static KeptTemps& Get() {
        static KeptTemps* temps = [] {
            auto* t = new KeptTemps();
            // A fork while the writer holds the lock would leave the child's copy locked for good.
            pthread_atfork([] { Get().m_mutex.lock(); }, [] { Get().m_mutex.unlock(); },
                           [] { Get().m_mutex.unlock(); });
            return t;
        }();
        return *temps;
    }
    std::optional<KeptTemp> Rewritable(const std::string& path, FileAccess access) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_temps.find(BackgroundWriter::Key(path));
        if (it == m_temps.end() || !it->second.durable || it->second.access != access) return std::nullopt;
        return it->second;
    }
    void Keep(const std::string& path, KeptTemp temp) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_temps[BackgroundWriter::Key(path)] = temp;
    }
    void MarkDurable(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (auto it = m_temps.find(BackgroundWriter::Key(path)); it != m_temps.end()) it->second.durable = true;
    }
    void Forget(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_temps.erase(BackgroundWriter::Key(path));
    }

private:
    std::mutex m_mutex;
    std::unordered_map<std::string, KeptTemp> m_temps;
};

// Closes on every path out; a failed close of a written file is a failed write.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool Close() {
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::string FolderOf(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool SyncFolder(const std::string& folder, std::string& error) {
    const FileSyscalls calls = Calls();
    Fd fd(calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (fd.get() < 0 || calls.fsync(fd.get()) != 0) {
        error = Why(folder, errno);
        return false;
    }
    return true;
}

// Makes the folder and any missing parents, each synced into its parent, so a power cut cannot
// take back a folder that a finished write lies in.
bool EnsureFolder(const std::string& folder, mode_t mode, std::string& error) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        error = Why(folder, ENOTDIR);
        return false;
    }
    const std::string parent = FolderOf(folder);
    if (parent != folder && !EnsureFolder(parent, mode, error)) return false;
    if (Calls().mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) {
        error = Why(folder, errno);
        return false;
    }
    return SyncFolder(parent, error);
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

mode_t FileMode(FileAccess access) { return access == FileAccess::Private ? 0600 : 0644; }
mode_t FolderMode(FileAccess access) { return access == FileAccess::Private ? 0700 : 0755; }

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

using FailureHandler = std::function<void(const std::string&, const std::string&)>;
// Touched on the main thread only: the writer hands its failures over through the queue.
PerRun<FailureHandler> g_failureHandler;

// Logged at once; the handler (which may show it on screen) runs in the next frame's queue drain.
void ReportFailure(const std::string& path, const std::string& error) {
    Debug::LogError("cannot write " + error);
    if (!MainThreadQueue::IsInitialized()) return;
    MainThreadQueue::Enqueue([path, error] {
        if (*g_failureHandler) (*g_failureHandler)(path, error);
    });
}

BackgroundWriter& Writer() {
    static BackgroundWriter& writer = []() -> BackgroundWriter& {
        BackgroundWriter& w = BackgroundWriter::Get();
        w.SetFailureHandler(ReportFailure);
        return w;
    }();
    return writer;
}

}  // namespace

namespace file_sync {

bool Remove(const std::string& path, std::string& error) {
    KeptTemps::Get().Forget(path);
    for (const std::string& name : {path, TempOf(path)}) {
        if (::unlink(name.c_str()) != 0 && errno != ENOENT) {
            error = Why(name, errno);
            return false;
        }
    }
    return true;
}

bool SyncFolderOf(const std::string& path, std::string& error) { return SyncFolder(FolderOf(path), error); }

bool SyncFileAndFolder(const std::string& path, std::string& error) {
    const FileSyscalls calls = Calls();
    Fd fd(calls.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0));
    if (fd.get() < 0) {
        if (errno == ENOENT) return true;
        error = Why(path, errno);
        return false;
    }
    if (calls.fsync(fd.get()) != 0) {
        error = Why(path, errno);
        return false;
    }
    return SyncFolder(FolderOf(path), error);
}

bool AppendRotating(const std::string& path, std::string_view bytes, uintmax_t rotateAtBytes, std::string& error) {
    const FileSyscalls calls = Calls();
    if (!EnsureFolder(FolderOf(path), 0755, error)) return false;
    struct stat st {};
    uintmax_t size = ::stat(path.c_str(), &st) == 0 ? static_cast<uintmax_t>(st.st_size) : 0;
    while (!bytes.empty()) {
        if (rotateAtBytes > 0 && size >= rotateAtBytes) {
            const std::string kept = path + ".1";
            if (!SyncFileAndFolder(path, error)) return false;
            if (calls.rename(path.c_str(), kept.c_str()) != 0) {
                error = Why(path, errno);
                return false;
            }
            if (!SyncFolder(FolderOf(path), error)) return false;
            size = 0;
        }
        // Whole lines up to the one that fills the file, as if each had been appended on its own.
        size_t take = bytes.size();
        if (rotateAtBytes > 0) {
            take = 0;
            while (take < bytes.size() && size + take < rotateAtBytes) {
                size_t end = bytes.find('\n', take);
                take = end == std::string_view::npos ? bytes.size() : end + 1;
            }
        }
        Fd fd(calls.open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
        if (fd.get() < 0 || !WriteAll(fd.get(), bytes.substr(0, take)) || !fd.Close()) {
            error = Why(path, errno);
            return false;
        }
        size += take;
        bytes.remove_prefix(take);
    }
    return true;
}

}  // namespace file_sync

namespace {

bool PwriteAll(int fd, std::string_view bytes) {
    const FileSyscalls calls = Calls();
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = calls.pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ReadyToWrite(const std::string& path, FileAccess access, std::string& error) {
    if (!EnsureFolder(FolderOf(path), FolderMode(access), error)) return false;
    if (!IsFolder(path)) return true;
    error = Why(path, EISDIR);
    errno = EISDIR;
    return false;
}

// A new inode: whatever holds the temp's name (a kept temp, a kill's leftover) is unlinked, never
// truncated, since it may still be the file on disk until the folder is synced. Gives the mode the
// file will have.
bool WriteFreshTemp(const std::string& tmp, std::string_view bytes, FileAccess access, mode_t& mode) {
    const FileSyscalls calls = Calls();
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return false;
    Fd fd(calls.open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, FileMode(access)));
    if (fd.get() < 0) return false;
    struct stat st {};
    // Exactly the user's, whatever the umask.
    const bool ok = (access != FileAccess::Private || ::fchmod(fd.get(), 0600) == 0) && WriteAll(fd.get(), bytes) &&
                    calls.fsync(fd.get()) == 0 && ::fstat(fd.get(), &st) == 0 && fd.Close();
    if (!ok) {
        const int err = errno;
        ::unlink(tmp.c_str());
        errno = err;
        return false;
    }
    mode = st.st_mode & 07777;
    return true;
}

enum class Rewrite { Done, Unusable, Failed };

// Rewrites the kept temp in place. Unusable when the name no longer holds that inode as this
// process left it (replaced, linked elsewhere, another owner or mode) or a reader still holds it
// open from when it was the file: the caller writes a fresh temp instead.
Rewrite RewriteKeptTemp(const std::string& tmp, const KeptTemp& kept, std::string_view bytes) {
    const FileSyscalls calls = Calls();
    Fd fd(calls.open(tmp.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0));
    if (fd.get() < 0) return Rewrite::Unusable;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid() ||
        st.st_dev != kept.dev || st.st_ino != kept.ino || (st.st_mode & 07777) != kept.mode)
        return Rewrite::Unusable;
    // Held for the overwrite alone, never across a sync, so a reader waits at most for a copy into
    // the page cache.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return Rewrite::Unusable;
    const bool written = PwriteAll(fd.get(), bytes) && ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) == 0;
    const int err = errno;
    ::flock(fd.get(), LOCK_UN);
    errno = err;
    // fdatasync: with the size and the blocks unchanged there is no metadata to commit.
    if (!written || calls.fdatasync(fd.get()) != 0 || !fd.Close()) return Rewrite::Failed;
    return Rewrite::Done;
}

bool SwapRefused(int err) {
    return err == ENOENT || err == EINVAL || err == ENOSYS || err == EXDEV || err == EOPNOTSUPP;
}

// Swaps the synced temp into place and keeps the file's previous inode as the temp; with no file
// there yet, or a file system without the swap, renames instead.
bool SwapIntoPlace(const std::string& tmp, const std::string& path, mode_t mode, FileAccess access) {
    const FileSyscalls calls = Calls();
    KeptTemps& kept = KeptTemps::Get();
    if (calls.exchange(tmp.c_str(), path.c_str()) != 0) {
        if (!SwapRefused(errno)) return false;
        kept.Forget(path);
        return calls.rename(tmp.c_str(), path.c_str()) == 0;
    }
    struct stat st {};
    if (::lstat(tmp.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid()) {
        kept.Keep(path, {st.st_dev, st.st_ino, mode, access, false});
        return true;
    }
    // Not ours to rewrite (a link, a name of another file too): gone, as a rename would take it.
    kept.Forget(path);
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return false;
    return true;
}

// After a failed write: the temp goes, nothing of it is kept, and errno still tells why.
bool Abandon(const std::string& path, const std::string& tmp, std::string& error) {
    const int err = errno;
    KeptTemps::Get().Forget(path);
    ::unlink(tmp.c_str());
    error = Why(path, err);
    errno = err;
    return false;
}

}  // namespace

bool file_sync::WriteAndRename(const std::string& path, std::string_view bytes, FileAccess access, std::string& error) {
    if (!ReadyToWrite(path, access, error)) return false;
    const std::string tmp = TempOf(path);
    mode_t mode = 0;
    KeptTemps::Get().Forget(path);
    if (!WriteFreshTemp(tmp, bytes, access, mode) || Calls().rename(tmp.c_str(), path.c_str()) != 0)
        return Abandon(path, tmp, error);
    return true;
}

bool file_sync::WriteAndSwap(const std::string& path, std::string_view bytes, FileAccess access, std::string& error) {
    if (!ReadyToWrite(path, access, error)) return false;
    const std::string tmp = TempOf(path);
    Rewrite rewrite = Rewrite::Unusable;
    mode_t mode = 0;
    if (auto kept = KeptTemps::Get().Rewritable(path, access)) {
        rewrite = RewriteKeptTemp(tmp, *kept, bytes);
        mode = kept->mode;
    }
    const bool ok = rewrite == Rewrite::Done || (rewrite == Rewrite::Unusable && WriteFreshTemp(tmp, bytes, access, mode));
    if (!ok || !SwapIntoPlace(tmp, path, mode, access)) return Abandon(path, tmp, error);
    return true;
}

void file_sync::SwapIsDurable(const std::string& path) { KeptTemps::Get().MarkDurable(path); }

bool WriteFileNow(const std::string& path, std::string_view bytes, FileAccess access, std::string* error) {
    std::string why;
    // The rename is durable only once the folder is.
    if (file_sync::WriteAndRename(path, bytes, access, why) && SyncFolder(FolderOf(path), why)) return true;
    if (error) *error = why;
    return false;
}

// What refuses a write for sure is told at once, not a frame later: a folder in the file's place,
// a file in a folder's place, a folder that cannot be written.
static int RefusalOf(const std::string& path) {
    if (IsFolder(path)) return EISDIR;
    for (std::string folder = FolderOf(path);; folder = FolderOf(folder)) {
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return ENOTDIR;
            return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
        }
        if (errno != ENOENT) return errno;
        if (FolderOf(folder) == folder) return ENOENT;
    }
}

static std::function<void(const std::string&, std::string_view)> g_observer;

bool WriteFileAtomic(const std::string& path, std::string_view bytes, FileAccess access) {
    if (g_observer) g_observer(path, bytes);
    if (const int refused = RefusalOf(path)) {
        ReportFailure(path, Why(path, refused));
        errno = refused;
        return false;
    }
    Writer().Submit(path, {BackgroundWriter::Kind::Replace, std::string(bytes), access, 0});
    return true;
}

void AppendFile(const std::string& path, std::string_view bytes, uintmax_t rotateAtBytes) {
    Writer().Submit(path, {BackgroundWriter::Kind::Append, std::string(bytes), FileAccess::Shared, rotateAtBytes});
}

void RemoveFileAtomic(const std::string& path) {
    Writer().Submit(path, {BackgroundWriter::Kind::Remove, {}, FileAccess::Shared, 0});
}

void FlushFileWrites() { Writer().Flush(); }

void SetWriteFailureHandler(std::function<void(const std::string& path, const std::string& error)> handler) {
    *g_failureHandler = std::move(handler);
}

namespace {

// Shared from open to close (see RewriteKeptTemp). A file system without locks is one where the
// writer cannot take the lock either, and so never rewrites in place.
bool LockShared(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_SH) == 0) return true;
        if (errno == EINTR) continue;
        return errno == EINVAL || errno == EOPNOTSUPP;
    }
}

ReadResult ReadFromDisk(const std::string& path, size_t limit, mode_t* mode = nullptr) {
    ReadResult result;
    auto fail = [&](ReadStatus status, std::string why) {
        result.status = status;
        result.error = path + ": " + why;
        result.bytes.clear();
        return result;
    };
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return result;
        return fail(ReadStatus::Unreadable, std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(ReadStatus::Unreadable, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail(ReadStatus::NotAFile, "a folder, not a file");
    if (!S_ISREG(st.st_mode)) return fail(ReadStatus::NotAFile, "not a plain file");
    if (!LockShared(fd.get())) return fail(ReadStatus::Unreadable, std::string("cannot lock: ") + std::strerror(errno));
    // The size as it stands under the lock.
    if (::fstat(fd.get(), &st) != 0) return fail(ReadStatus::Unreadable, std::strerror(errno));
    if (static_cast<uintmax_t>(st.st_size) > limit)
        return fail(ReadStatus::TooLarge, "larger than " + std::to_string(limit) + " bytes");
    if (mode) *mode = st.st_mode & 07777;
    // A file that grows while read is read up to one byte past the limit, then refused.
    const size_t cap = limit < SIZE_MAX ? limit + 1 : SIZE_MAX;
    result.bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    for (;;) {
        if (done == result.bytes.size()) {
            if (done >= cap) break;
            result.bytes.resize(done + std::min(cap - done, size_t{1} << 16));
        }
        ssize_t n = ::read(fd.get(), result.bytes.data() + done, result.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(ReadStatus::Unreadable, std::strerror(errno));
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    if (done > limit) return fail(ReadStatus::TooLarge, "larger than " + std::to_string(limit) + " bytes");
    result.bytes.resize(done);
    result.status = ReadStatus::Ok;
    return result;
}

}  // namespace

ReadResult ReadFileChecked(const std::string& path, size_t limit) {
    if (auto latest = Writer().Latest(path)) {
        ReadResult result;
        if (*latest) {
            result.status = latest->value().size() > limit ? ReadStatus::TooLarge : ReadStatus::Ok;
            if (result.ok()) result.bytes = std::move(**latest);
            else result.error = path + ": larger than " + std::to_string(limit) + " bytes";
        }
        return result;
    }
    return ReadFromDisk(path, limit);
}

bool CopyFileNow(const std::string& from, const std::string& to, bool overwrite, std::string* error) {
    mode_t mode = 0;
    ReadResult read = ReadFromDisk(from, SIZE_MAX, &mode);
    if (!read.ok()) {
        const int err = read.status == ReadStatus::Missing ? ENOENT : read.status == ReadStatus::NotAFile ? EISDIR : EIO;
        if (error) *error = read.status == ReadStatus::Missing ? Why(from, ENOENT) : read.error;
        errno = err;
        return false;
    }
    Fd fd(::open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL), mode));
    if (fd.get() < 0 || ::fchmod(fd.get(), mode) != 0 || !WriteAll(fd.get(), read.bytes) || !fd.Close()) {
        const int err = errno;
        if (error) *error = Why(to, err);
        errno = err;
        return false;
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& path) {
    ReadResult r = ReadFileChecked(path);
    if (!r.ok()) return std::nullopt;
    return std::move(r.bytes);
}

bool FileExists(const std::string& path) {
    if (auto latest = Writer().Latest(path)) return latest->has_value();
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeFolderDurably(const std::string& folder, std::string* error) {
    std::string why;
    if (EnsureFolder(folder, 0755, why)) return true;
    if (error) *error = why;
    return false;
}

bool IsWriterTemporary(const std::string& path) { return fs::path(path).extension() == ".tmp"; }

size_t RemoveStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    size_t removed = 0;
    std::vector<fs::path> stale;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (IsWriterTemporary(path.string()) && it->is_regular_file(ec) && !it->is_symlink(ec)) stale.push_back(path);
    }
    for (const auto& path : stale)
        if (fs::remove(path, ec)) ++removed;
    return removed;
}

std::string KeepAside(const std::string& path) {
    // Takes the first free number: with ".damaged-1" present the file becomes ".damaged-2". The
    // result is empty if the rename fails or all 999 names are taken.
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(aside, ec)) continue;
        fs::rename(path, aside, ec);
        return ec ? std::string() : aside;
    }
    return {};
}

void SetWriteObserverForTests(std::function<void(const std::string& path, std::string_view bytes)> observer) {
    g_observer = std::move(observer);
}

FileSyscalls DefaultFileSyscalls() { return RealCalls(); }

FileSyscalls SetFileSyscallsForTests(FileSyscalls calls) {
    FlushFileWrites();
    return std::exchange(g_calls, calls);
}

}  // namespace engine
