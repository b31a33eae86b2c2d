/*
 * Reads, writes, copies and deletes files and folders on top of the engine's background file
 * writer. Text and byte writes end in WriteBytes, which hands them to the writer and turns a
 * refusal into a logged message; reads go through ReadFileChecked. The public folder operations
 * and CopyFile work on the disk directly, so they call FlushFileWrites first: a write still queued
 * would otherwise be missed by the walk or land after it. The recursive helpers in the unnamed
 * namespace count on that flush and report errors by throwing.
 */
#include "foundation/core/FileUtil.h"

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

// Entries are listed before the first removal, because changing a folder while directory_iterator
// walks it leaves open which entries it still yields. A link to a folder goes among the files, so
// the link itself is removed and what it points to is left alone.
void DeleteAllFileIn(const fs::path& folder, bool deleteDir, bool keepAndroidRes) {
    std::vector<fs::path> subfolders;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory() && !entry.is_symlink()) subfolders.push_back(entry.path());
        else files.push_back(entry.path());
    }
    for (const auto& f : files) fs::remove(f);
    // Without deleteDir the subfolders stay with their content: only the files directly in the
    // folder are gone.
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

// top is the destination root, handed down unchanged so that each level can recognise it. Copying
// a to a/b/c enters a/b, then meets a/b/c, skips it and ends.
void CopyFolderIn(const fs::path& source, const fs::path& dest, bool children, const fs::path& top) {
    if (!fs::exists(source)) return;
    fs::create_directories(dest);
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.is_regular_file() && !engine::IsWriterTemporary(entry.path().string()))
            FileUtil::CopyFileOrThrow(entry.path(), dest / entry.path().filename());
    }
    if (!children) return;
    for (const auto& entry : fs::directory_iterator(source)) {
        if (!entry.is_directory()) continue;
        // A destination inside the source would otherwise be copied into itself without end.
        std::error_code ec;
        if (fs::equivalent(entry.path(), top, ec)) continue;
        CopyFolderIn(entry.path(), dest / entry.path().filename(), true, top);
    }
}

}  // namespace

// An empty excMsg doubles as the success flag, so it is cleared before the checks. True means the
// writer took the bytes, not that they are on disk.
bool FileUtil::WriteBytes(const std::string& FilePath, std::string_view bytes, std::string& excMsg,
                          engine::FileAccess access) {
    excMsg.clear();
    // The message below reads errno; a value left by an earlier call would otherwise be shown as
    // the reason.
    errno = 0;
    // The folders are made on the background writer, synced into their parents.
    if (FilePath.rfind('/') == std::string::npos) excMsg = "no folder in the path: " + FilePath;
    else if (!engine::WriteFileAtomic(FilePath, bytes, access))
        excMsg = FilePath + ": " + (errno ? std::strerror(errno) : "write failed");
    if (excMsg.empty()) return true;
    Log::w(excMsg);
    return false;
}

bool FileUtil::WriteFileByPath(const std::string& FilePath, const std::string& Text, engine::FileAccess access) {
    std::string msg;
    return WriteBytes(FilePath, Text, msg, access);
}

bool FileUtil::WriteFileByPath(const std::string& FilePath, const std::string& Text, std::string& excMsg) {
    return WriteBytes(FilePath, Text, excMsg);
}

bool FileUtil::WriteFileByPath(const std::string& FilePath, const std::string& Text) {
    std::string msg;
    return WriteFileByPath(FilePath, Text, msg);
}

// The folder must end in "/": "data/out" with "a.txt" would write data/outa.txt.
bool FileUtil::WriteFile(const std::string& FilePath, const std::string& FileName, const std::string& Text) {
    return WriteFileByPath(FilePath + FileName, Text);
}

bool FileUtil::WriteFile(const std::string& FileName, const std::string& Text) {
    return WriteFileByPath(Persistent(FileName), Text);
}

bool FileUtil::WriteFileInProject(const std::string& fielName, const std::string& Text) {
    return WriteFileByPath(WorkingDirectory() + "//" + fielName, Text);
}

// The caller gets "" for a missing, an unreadable and an empty file alike; only the unreadable one
// leaves a warning.
std::string FileUtil::ReadFileByPath(const std::string& FilePath) {
    engine::ReadResult read = engine::ReadFileChecked(FilePath);
    if (read.status == engine::ReadStatus::Missing) return {};
    if (!read.ok()) {
        Log::w(read.error);
        return {};
    }
    // A text shorter than the mark simply compares unequal, so no length check is needed.
    if (read.bytes.compare(0, kBom.size(), kBom) == 0) read.bytes.erase(0, kBom.size());
    return std::move(read.bytes);
}

std::string FileUtil::ReadFile(const std::string& FileName) { return ReadFileByPath(Persistent(FileName)); }

std::string FileUtil::ReadFileInProject(const std::string& fielName) {
    return ReadFileByPath(WorkingDirectory() + "//" + fielName);
}

// The bytes come back as stored: a leading byte-order mark is kept here, unlike in the text reads.
std::optional<std::vector<uint8_t>> FileUtil::ReadFileByPathToByte(const std::string& FilePath) {
    engine::ReadResult read = engine::ReadFileChecked(FilePath);
    if (!read.ok()) return std::nullopt;
    return std::vector<uint8_t>(read.bytes.begin(), read.bytes.end());
}

bool FileUtil::WriteFileToByte(const std::string& FilePath, const std::vector<uint8_t>& data) {
    std::string msg;
    return WriteBytes(FilePath, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), msg);
}

void FileUtil::DeleteFileByPath(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        Log::w(path + ": " + std::strerror(EISDIR));
        return;
    }
    // In its place among the writes; a failure is logged when the writer meets it.
    engine::RemoveFileAtomic(path);
}

void FileUtil::DeleteFile(const std::string& FileName) {
    DeleteFileByPath(engine::Application::persistentDataPath() + "/" + FileName);
}

void FileUtil::DeleteDirectory(const std::string& directoryPath, bool isDeleteRoot) {
    engine::FlushFileWrites();  // what the writer holds is on disk before folders are walked
    std::error_code ec;
    if (!fs::is_directory(directoryPath, ec)) return;
    // remove_all takes the whole tree, an "Android/res" included; the other branch leaves the root
    // in place and honours that exception. Both throw on a file-system error.
    if (isDeleteRoot) fs::remove_all(directoryPath);
    else DeleteAllFile(directoryPath, true);
}

void FileUtil::DeleteDirAllFiles(const std::string& directoryPath, bool isDeleteChildDirectory) {
    engine::FlushFileWrites();
    std::error_code ec;
    // The check makes a missing folder a quiet no-op, where DeleteAllFile itself would throw from
    // directory_iterator.
    if (fs::is_directory(directoryPath, ec)) DeleteAllFile(directoryPath, isDeleteChildDirectory);
}

void FileUtil::DeleteAllFile(const std::string& folder, bool deleteDir) {
    engine::FlushFileWrites();
    // A trailing separator would leave the folder's own name empty.
    fs::path path = fs::path(folder).lexically_normal();
    // "x/Android/" still has an empty filename after normalising; its parent_path is "x/Android",
    // whose name the "res" rule can match.
    if (path.filename().empty()) path = path.parent_path();
    DeleteAllFileIn(path, deleteDir, true);
}

void FileUtil::CopyFolder(const std::string& sourcePath, const std::string& destPath, bool CopyChildFolder) {
    engine::FlushFileWrites();
    if (!fs::exists(sourcePath)) return;
    // weakly_canonical accepts a destination that does not exist yet; CopyFolderIn creates it
    // before comparing against it.
    CopyFolderIn(sourcePath, destPath, CopyChildFolder, fs::weakly_canonical(destPath));
}

void FileUtil::CopyFile(const std::string& sourceFileName, const std::string& destFileName, bool overwrite) {
    engine::FlushFileWrites();
    std::error_code ec;
    if (!destFileName.empty()) {
        fs::path parent = fs::path(destFileName).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
    }
    if (!fs::exists(sourceFileName, ec)) return;
    std::string error;
    if (!engine::CopyFileNow(sourceFileName, destFileName, overwrite, &error))
        Log::w(sourceFileName + " -> " + destFileName + ": " + error);
}

void FileUtil::CopyFileOrThrow(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::string error;
    if (engine::CopyFileNow(from.string(), to.string(), true, &error)) return;
    throw fs::filesystem_error(error, from, to, std::error_code(errno, std::generic_category()));
}

// Stops at the first entry that fails and leaves what was copied so far. A nested failure is
// caught and logged by the inner call, so the outer levels only pass false up and the warning
// appears once.
bool FileUtil::CopyDir(const std::string& srcPath, const std::string& aimPath) {
    engine::FlushFileWrites();
    try {
        std::string aim = aimPath;
        if (aim.empty() || aim.back() != '/') aim += '/';
        fs::create_directories(aim);
        for (const auto& entry : fs::directory_iterator(srcPath)) {
            std::string target = aim + entry.path().filename().string();
            if (entry.is_directory()) {
                if (!CopyDir(entry.path().string(), target)) return false;
            } else if (!engine::IsWriterTemporary(target)) {
                FileUtil::CopyFileOrThrow(entry.path(), target);
            }
        }
        return true;
    } catch (const std::exception& e) {
        Log::w(std::string("无法复制! ") + e.what());
        return false;
    }
}

}  // namespace Kestrel::Core
