/*
 * Reads, writes, copies and deletes files and folders by string path, on top of POSIX reads and
 * std::filesystem. Text and byte writers all end in WriteBytes, which creates the folder, replaces
 * the file and logs a failure; readers share ReadAll but differ in logging and in skipping the
 * byte-order mark. Emptying and copying folders run through recursive helpers whose file-system
 * calls throw, while CopyDir, CopyFile and DeleteFileByPath turn errors into warnings. No state is
 * kept between calls.
 */
#include "foundation/core/FileUtil.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "foundation/core/Log.h"

namespace Kestrel::Core {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string WorkingDirectory() {
    std::error_code ec;
    return fs::current_path(ec).string();
}

std::string Persistent(const std::string& name) { return engine::Application::persistentDataPath() + "//" + name; }

// Reads the whole file; false with the reason when it exists but cannot be read.
bool ReadAll(const std::string& path, std::string& out, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // Cleared only once the file is open: a failed open leaves the caller's text as it was, a
    // failed read leaves the part read so far.
    out.clear();
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            // A signal that arrives before any byte is no failure; the offset has not moved, so
            // the same read is repeated.
            if (errno == EINTR) continue;
            error = path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// Removes the files, then, with deleteDir, each subfolder after its content, since fs::remove
// refuses a folder that is not empty. The folder passed in stays. An error is thrown at once and
// leaves the rest undeleted.
void DeleteAllFileIn(const fs::path& folder, bool deleteDir, bool keepAndroidRes) {
    std::vector<fs::path> subfolders;
    std::vector<fs::path> files;
    // Entries are listed before the first removal, because it is unspecified whether a
    // directory_iterator notices changes made while it runs.
    for (const auto& entry : fs::directory_iterator(folder)) {
        // is_directory follows links, so a link to a folder is sorted with the files: fs::remove
        // then takes the link and not its target's content.
        if (entry.is_directory() && !entry.is_symlink()) subfolders.push_back(entry.path());
        else files.push_back(entry.path());
    }
    for (const auto& f : files) fs::remove(f);
    if (!deleteDir) return;
    const bool isAndroid = keepAndroidRes && folder.filename() == "Android";
    for (const auto& sub : subfolders) {
        if (isAndroid && sub.filename() == "res") continue;
        // The exception holds for the folder asked for only: a nested "Android" would otherwise stay
        // non-empty and its parent could not be removed.
        DeleteAllFileIn(sub, true, false);
        fs::remove(sub);
    }
}

// source and dest go down one level together, while top stays the destination of the outermost
// call. Without children only the files directly in source are copied.
void CopyFolderIn(const fs::path& source, const fs::path& dest, bool children, const fs::path& top) {
    if (!fs::exists(source)) return;
    fs::create_directories(dest);
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), dest / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    if (!children) return;
    for (const auto& entry : fs::directory_iterator(source)) {
        if (!entry.is_directory()) continue;
        // A destination inside the source would otherwise be copied into itself without end.
        std::error_code ec;
        // Compares file identity, not text. Copying /a to /a/b/c copies b as /a/b/c/b, but inside
        // b the entry c is top and is skipped.
        if (fs::equivalent(entry.path(), top, ec)) continue;
        CopyFolderIn(entry.path(), dest / entry.path().filename(), true, top);
    }
}

}  // namespace

// excMsg doubles as the result: it is emptied first, and text left in it at the end means failure.
bool FileUtil::WriteBytes(const std::string& FilePath, std::string_view bytes, std::string& excMsg) {
    excMsg.clear();
    // The folder is the text before the last '/', so a bare "a.txt" is refused instead of landing
    // in the working directory.
    size_t slash = FilePath.rfind('/');
    if (slash == std::string::npos) {
        excMsg = "no folder in the path: " + FilePath;
    } else {
        std::error_code ec;
        fs::create_directories(FilePath.substr(0, slash), ec);
        // Keeps a code from an earlier call from being reported as this write's reason; if it is
        // still 0 after a failure, the fixed text is used.
        errno = 0;
        if (ec) excMsg = FilePath + ": " + ec.message();
        else if (!engine::WriteFileAtomic(FilePath, bytes))
            excMsg = FilePath + ": " + (errno ? std::strerror(errno) : "write failed");
    }
    if (excMsg.empty()) return true;
    Log::w(excMsg);
    return false;
}

bool FileUtil::WriteFileByPath(const std::string& FilePath, const std::string& Text, std::string& excMsg) {
    return WriteBytes(FilePath, Text, excMsg);
}

bool FileUtil::WriteFileByPath(const std::string& FilePath, const std::string& Text) {
    std::string msg;
    return WriteFileByPath(FilePath, Text, msg);
}

bool FileUtil::WriteFile(const std::string& FilePath, const std::string& FileName, const std::string& Text) {
    return WriteFileByPath(FilePath + FileName, Text);
}

bool FileUtil::WriteFile(const std::string& FileName, const std::string& Text) {
    return WriteFileByPath(Persistent(FileName), Text);
}

bool FileUtil::WriteFileInProject(const std::string& fielName, const std::string& Text) {
    return WriteFileByPath(WorkingDirectory() + "//" + fielName, Text);
}

// An empty result can mean a missing, unreadable or empty file. A folder passes the exists check,
// then fails in the read and is logged.
std::string FileUtil::ReadFileByPath(const std::string& FilePath) {
    std::error_code ec;
    if (!fs::exists(FilePath, ec)) return {};
    std::string text, error;
    if (!ReadAll(FilePath, text, error)) {
        Log::w(error);
        return {};
    }
    if (text.compare(0, kBom.size(), kBom) == 0) text.erase(0, kBom.size());
    return text;
}

std::string FileUtil::ReadFile(const std::string& FileName) { return ReadFileByPath(Persistent(FileName)); }

std::string FileUtil::ReadFileInProject(const std::string& fielName) {
    return ReadFileByPath(WorkingDirectory() + "//" + fielName);
}

// Bytes come back as stored, byte-order mark included. An empty file gives an empty vector, which
// callers can tell from nullopt.
std::optional<std::vector<uint8_t>> FileUtil::ReadFileByPathToByte(const std::string& FilePath) {
    std::error_code ec;
    if (!fs::is_regular_file(FilePath, ec)) return std::nullopt;
    std::string text, error;
    if (!ReadAll(FilePath, text, error)) return std::nullopt;
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool FileUtil::WriteFileToByte(const std::string& FilePath, const std::vector<uint8_t>& data) {
    std::string msg;
    return WriteBytes(FilePath, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), msg);
}

void FileUtil::DeleteFileByPath(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    // remove returns false without an error when the file vanished after the check, hence the
    // second text. A folder that still has entries fails here too.
    if (!fs::remove(path, ec) || ec) Log::w(path + ": " + (ec ? ec.message() : std::string("not deleted")));
}

void FileUtil::DeleteFile(const std::string& FileName) {
    DeleteFileByPath(engine::Application::persistentDataPath() + "/" + FileName);
}

// With isDeleteRoot the whole tree goes, "res" under "Android" included; otherwise DeleteAllFile
// keeps that subfolder and the root.
void FileUtil::DeleteDirectory(const std::string& directoryPath, bool isDeleteRoot) {
    std::error_code ec;
    if (!fs::is_directory(directoryPath, ec)) return;
    if (isDeleteRoot) fs::remove_all(directoryPath);
    else DeleteAllFile(directoryPath, true);
}

void FileUtil::DeleteDirAllFiles(const std::string& directoryPath, bool isDeleteChildDirectory) {
    std::error_code ec;
    if (fs::is_directory(directoryPath, ec)) DeleteAllFile(directoryPath, isDeleteChildDirectory);
}

void FileUtil::DeleteAllFile(const std::string& folder, bool deleteDir) {
    // A trailing separator would leave the folder's own name empty.
    fs::path path = fs::path(folder).lexically_normal();
    if (path.filename().empty()) path = path.parent_path();
    DeleteAllFileIn(path, deleteDir, true);
}

void FileUtil::CopyFolder(const std::string& sourcePath, const std::string& destPath, bool CopyChildFolder) {
    if (!fs::exists(sourcePath)) return;
    // weakly_canonical accepts a destination that does not exist yet; CopyFolderIn creates it
    // before the first comparison with top.
    CopyFolderIn(sourcePath, destPath, CopyChildFolder, fs::weakly_canonical(destPath));
}

// The destination's folder is created even if the source turns out missing, which ends the call
// without a message. With overwrite false an existing destination is kept and a warning logged.
void FileUtil::CopyFile(const std::string& sourceFileName, const std::string& destFileName, bool overwrite) {
    std::error_code ec;
    if (!destFileName.empty()) {
        fs::path parent = fs::path(destFileName).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
    }
    if (!fs::exists(sourceFileName, ec)) return;
    fs::copy_file(sourceFileName, destFileName,
                  overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
    if (ec) Log::w(sourceFileName + " -> " + destFileName + ": " + ec.message());
}

// Stops at the first failure and keeps what was copied before it. A nested call logs its own
// exception, so its false travels up without a second warning.
bool FileUtil::CopyDir(const std::string& srcPath, const std::string& aimPath) {
    try {
        std::string aim = aimPath;
        // The target is joined as plain text: without the '/', "out" and "a.txt" would give
        // "outa.txt".
        if (aim.empty() || aim.back() != '/') aim += '/';
        fs::create_directories(aim);
        for (const auto& entry : fs::directory_iterator(srcPath)) {
            std::string target = aim + entry.path().filename().string();
            if (entry.is_directory()) {
                if (!CopyDir(entry.path().string(), target)) return false;
            } else {
                fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
            }
        }
        return true;
    } catch (const std::exception& e) {
        Log::w(std::string("无法复制! ") + e.what());
        return false;
    }
}

}  // namespace Kestrel::Core
