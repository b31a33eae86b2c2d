#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileIO.h"

namespace Kestrel::Core {

// Text and byte files and folders. Failures are logged as warnings and become false or empty text,
// except DeleteAllFile and CopyFolder, which pass file-system errors (std::filesystem::filesystem_error) on.
// Writes replace the file whole (temp file, sync, rename) on the background writer: false only for a
// write refused at once, later failures are logged; text is UTF-8 without a byte-order mark.
class FileUtil {
public:
    static bool WriteFileByPath(const std::string& FilePath, const std::string& Text, std::string& excMsg);
    static bool WriteFileByPath(const std::string& FilePath, const std::string& Text);
    // For files that hold personal data: the file and its temporary are the user's alone.
    static bool WriteFileByPath(const std::string& FilePath, const std::string& Text, engine::FileAccess access);
    // FilePath and FileName joined with nothing between.
    static bool WriteFile(const std::string& FilePath, const std::string& FileName, const std::string& Text);
    // persistent folder + "//" + FileName.
    static bool WriteFile(const std::string& FileName, const std::string& Text);
    // working directory + "//" + name.
    static bool WriteFileInProject(const std::string& fielName, const std::string& Text);

    // Missing file: "" without a message. A leading byte-order mark is skipped.
    static std::string ReadFileByPath(const std::string& FilePath);
    static std::string ReadFile(const std::string& FileName);
    static std::string ReadFileInProject(const std::string& fielName);
    // None when the file is missing or cannot be read; nothing is logged.
    static std::optional<std::vector<uint8_t>> ReadFileByPathToByte(const std::string& FilePath);
    static bool WriteFileToByte(const std::string& FilePath, const std::vector<uint8_t>& data);

    static void DeleteFileByPath(const std::string& path);
    // persistent folder + "/" + FileName.
    static void DeleteFile(const std::string& FileName);
    static void DeleteDirectory(const std::string& directoryPath, bool isDeleteRoot = false);
    static void DeleteDirAllFiles(const std::string& directoryPath, bool isDeleteChildDirectory = true);
    // Keeps the subfolder "res" when the folder being emptied is named "Android".
    static void DeleteAllFile(const std::string& folder, bool deleteDir = true);

    static void CopyFolder(const std::string& sourcePath, const std::string& destPath, bool CopyChildFolder = true);
    static void CopyFile(const std::string& sourceFileName, const std::string& destFileName, bool overwrite);
    // As on disk, mode included, read under the writer's readers' lock (the writer may be rewriting
    // the file's kept temp in place meanwhile); a failure throws std::filesystem::filesystem_error.
    static void CopyFileOrThrow(const std::filesystem::path& from, const std::filesystem::path& to);
    // False (with a warning) when any entry could not be copied.
    static bool CopyDir(const std::string& srcPath, const std::string& aimPath);

private:
    static bool WriteBytes(const std::string& FilePath, std::string_view bytes, std::string& excMsg,
                           engine::FileAccess access = engine::FileAccess::Shared);
};

}  // namespace Kestrel::Core
