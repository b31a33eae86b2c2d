#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Who may read a file the game writes: Private files (and the folders made for them) are the
// user's alone from their creation on, so a real name never sits in a readable temporary.
enum class FileAccess { Shared, Private };

// Save and record files larger than this are refused at read and kept aside as damaged: a
// hostile or broken file must not take the memory and the start-up time with it.
inline constexpr size_t kSaveFileReadLimit = size_t{16} << 20;

// The game's writes. Each is handed to the one background writer, which keeps each file's latest
// content and writes the files in the order their changes came (temp file, sync, swap into place,
// fsync of the folder; new folders are made durably too), so the caller never waits for the disk.
// The file's previous inode stays beside it as "<path>.tmp", the temp the next write rewrites in
// place. False only when refused at once; a failure found later goes to the write-failure handler.
// Reads through ReadFile see the latest content handed over.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, FileAccess access = FileAccess::Shared);
// Appends without a sync of its own (logs and event lines); when rotateAtBytes is set and the file
// already holds that much, it is first synced and moved to "<path>.1". FlushFileWrites syncs it.
void AppendFile(const std::string& path, std::string_view bytes, uintmax_t rotateAtBytes = 0);
// Removes the file (and its kept temp) in its place among the writes, so a later write is not
// undone nor an earlier one left behind.
void RemoveFileAtomic(const std::string& path);
// Waits until everything handed over is on disk and synced (quit, pause, before a file is read by
// other means). Returns at once when nothing is pending.
void FlushFileWrites();
// Called on the main thread (through the main-thread queue) for every write that failed, with the
// path and the reason; one handler per run.
void SetWriteFailureHandler(std::function<void(const std::string& path, const std::string& error)> handler);

// The same atomic, durable write done on the calling thread (tools, tests): a fresh temp renamed
// into place, nothing kept beside the file. On failure, error (when given) holds the path and the
// reason.
bool WriteFileNow(const std::string& path, std::string_view bytes, FileAccess access = FileAccess::Shared,
                  std::string* error = nullptr);

enum class ReadStatus { Ok, Missing, NotAFile, TooLarge, Unreadable };
struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    std::string error;  // the path and the reason, when not Ok and not Missing
    bool ok() const { return status == ReadStatus::Ok; }
};
// Reads the whole file, or the latest content handed to the writer for it. A file larger than
// limit is refused without reading it. Every read of a file the writer writes holds a shared lock
// (flock) on it from open to close: the writer rewrites a kept temp in place only under the
// exclusive lock, so a reader that opened that inode while it was the file never sees it torn.
ReadResult ReadFileChecked(const std::string& path, size_t limit = SIZE_MAX);
std::optional<std::string> ReadFile(const std::string& path);
// Copies the file as on disk, mode included, under the readers' lock; the copy is not synced.
// On failure errno and error (when given) tell why.
bool CopyFileNow(const std::string& from, const std::string& to, bool overwrite = true, std::string* error = nullptr);
// A plain file is there, or its latest content handed to the writer.
bool FileExists(const std::string& path);

// Makes the folder and its missing parents on the calling thread, each synced into its parent, so
// a power cut cannot take back a folder that a finished write lies in (the data folder at start).
bool MakeFolderDurably(const std::string& folder, std::string* error = nullptr);

// The writer's temps ("<file>.tmp"): kept beside a file, or left by a kill mid-write; never part
// of what is copied or packed.
bool IsWriterTemporary(const std::string& path);
// Deletes the writer's temps under folder; at start-up, before anything writes. Returns how many
// went.
size_t RemoveStaleTemporaries(const std::string& folder);
// Moves a damaged file aside ("<path>.damaged-<n>") so it is never silently overwritten.
std::string KeepAside(const std::string& path);

// The system calls the writer makes, so a test can watch their order. Replaced only while no
// write is pending; returns the set in use before.
struct FileSyscalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*mkdir)(const char* path, mode_t mode);
    int (*fdatasync)(int fd);
    // Swaps the files of the two names (renameat2 with RENAME_EXCHANGE).
    int (*exchange)(const char* from, const char* to);
    ssize_t (*pwrite)(int fd, const void* bytes, size_t count, off_t offset);
};
FileSyscalls SetFileSyscallsForTests(FileSyscalls calls);
// Sees every content handed to the writer, on the caller's thread, before any coalescing; none to stop.
void SetWriteObserverForTests(std::function<void(const std::string& path, std::string_view bytes)> observer);
FileSyscalls DefaultFileSyscalls();

}  // namespace engine
