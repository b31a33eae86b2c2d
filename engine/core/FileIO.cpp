#include "engine/core/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

// Swapped only while the writer is idle (after a flush), so its lock orders the swap before any use.
FileSyscalls g_calls{RealOpen, ::fsync, ::rename, ::mkdir};
FileSyscalls Calls() { return g_calls; }

std::string Why(const std::string& path, int err) { return path + ": " + std::strerror(err); }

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
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = Why(path, errno);
        return false;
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

bool file_sync::WriteAndRename(const std::string& path, std::string_view bytes, FileAccess access, std::string& error) {
    auto fail = [&](int err) {
        error = Why(path, err);
        errno = err;
        return false;
    };
    const FileSyscalls calls = Calls();
    if (!EnsureFolder(FolderOf(path), FolderMode(access), error)) return false;
    if (IsFolder(path)) return fail(EISDIR);
    const std::string tmp = path + ".tmp";
    Fd fd(calls.open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, FileMode(access)));
    if (fd.get() < 0) return fail(errno);
    // A leftover temporary keeps the mode it was made with.
    if (access == FileAccess::Private && ::fchmod(fd.get(), 0600) != 0) return fail(errno);
    if (!WriteAll(fd.get(), bytes) || calls.fsync(fd.get()) != 0 || !fd.Close()) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail(err);
    }
    if (calls.rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail(err);
    }
    return true;
}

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

ReadResult ReadFileChecked(const std::string& path, size_t limit) {
    ReadResult result;
    if (auto latest = Writer().Latest(path)) {
        if (*latest) {
            result.status = latest->value().size() > limit ? ReadStatus::TooLarge : ReadStatus::Ok;
            if (result.ok()) result.bytes = std::move(**latest);
            else result.error = path + ": larger than " + std::to_string(limit) + " bytes";
        }
        return result;
    }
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
    if (static_cast<uintmax_t>(st.st_size) > limit)
        return fail(ReadStatus::TooLarge, "larger than " + std::to_string(limit) + " bytes");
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

size_t RemoveStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    size_t removed = 0;
    std::vector<fs::path> stale;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.extension() == ".tmp" && it->is_regular_file(ec) && !it->is_symlink(ec)) stale.push_back(path);
    }
    for (const auto& path : stale)
        if (fs::remove(path, ec)) ++removed;
    return removed;
}

std::string KeepAside(const std::string& path) {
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

FileSyscalls DefaultFileSyscalls() { return FileSyscalls{RealOpen, ::fsync, ::rename, ::mkdir}; }

FileSyscalls SetFileSyscallsForTests(FileSyscalls calls) {
    FlushFileWrites();
    return std::exchange(g_calls, calls);
}

}  // namespace engine
