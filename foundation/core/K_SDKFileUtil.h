/*
 * Forwards file reads, writes, copies and deletions to the core helper of the same name. It keeps
 * no state and adds no checks, so results come back unchanged and exceptions pass through. The
 * default arguments are fixed here and passed on explicitly, so changing the defaults in the core
 * class does not alter calls made through this one.
 */
#pragma once
#include <string>

#include "foundation/core/FileUtil.h"

namespace K_SDK {

// The SDK layer's face of the file helpers: the same operations, without the byte forms.
class FileUtil {
public:
    using Core = Kestrel::Core::FileUtil;

    static bool WriteFileByPath(const std::string& FilePath, const std::string& Text) {
        return Core::WriteFileByPath(FilePath, Text);
    }
    static bool WriteFile(const std::string& FilePath, const std::string& FileName, const std::string& Text) {
        return Core::WriteFile(FilePath, FileName, Text);
    }
    // Two strings pick this overload, three the one with a separate path; here the first is the
    // file name.
    static bool WriteFile(const std::string& FileName, const std::string& Text) { return Core::WriteFile(FileName, Text); }
    static std::string ReadFile(const std::string& FileName) { return Core::ReadFile(FileName); }
    static std::string ReadFileByPath(const std::string& FilePath) { return Core::ReadFileByPath(FilePath); }
    static void DeleteFile(const std::string& FileName) { Core::DeleteFile(FileName); }
    static void DeleteFileByPath(const std::string& path) { Core::DeleteFileByPath(path); }
    static bool WriteFileInProject(const std::string& fielName, const std::string& Text) {
        return Core::WriteFileInProject(fielName, Text);
    }
    // Called with a path only, this passes false for its flag, while the two deletions below pass
    // true for theirs.
    static void DeleteDirectory(const std::string& directoryPath, bool isDeleteRoot = false) {
        Core::DeleteDirectory(directoryPath, isDeleteRoot);
    }
    static void DeleteDirAllFiles(const std::string& directoryPath, bool isDeleteChildDirectory = true) {
        Core::DeleteDirAllFiles(directoryPath, isDeleteChildDirectory);
    }
    static void DeleteAllFile(const std::string& folder, bool deleteDir = true) { Core::DeleteAllFile(folder, deleteDir); }
    static void CopyFolder(const std::string& sourcePath, const std::string& destPath, bool CopyChildFolder = true) {
        Core::CopyFolder(sourcePath, destPath, CopyChildFolder);
    }
    // overwrite has no default, so each caller must choose.
    static void CopyFile(const std::string& sourceFileName, const std::string& destFileName, bool overwrite) {
        Core::CopyFile(sourceFileName, destFileName, overwrite);
    }
    static bool CopyDir(const std::string& srcPath, const std::string& aimPath) { return Core::CopyDir(srcPath, aimPath); }
};

}  // namespace K_SDK
