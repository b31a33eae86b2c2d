#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/FileIO.h"

// The durable steps the background writer is made of; engine/core only.
namespace engine::file_sync {

// Fresh temp file, fsync, rename: durable once the folder is synced (SyncFolderOf).
bool WriteAndRename(const std::string& path, std::string_view bytes, engine::FileAccess access, std::string& error);
// The same, but the temp is the inode the last swap kept when it may be rewritten in place
// (pwrite, ftruncate, fdatasync), and it is swapped with the file, which stays as the next temp.
// Durable once the folder is synced; then SwapIsDurable lets the next write rewrite the kept temp.
bool WriteAndSwap(const std::string& path, std::string_view bytes, engine::FileAccess access, std::string& error);
void SwapIsDurable(const std::string& path);
// Unlinks the file and its kept temp, durable once the folder is synced; a missing file is no error.
bool Remove(const std::string& path, std::string& error);
bool SyncFolderOf(const std::string& path, std::string& error);
// Appends the bytes; first moves a file of rotateAtBytes or more to "<path>.1", synced.
bool AppendRotating(const std::string& path, std::string_view bytes, uintmax_t rotateAtBytes, std::string& error);
bool SyncFileAndFolder(const std::string& path, std::string& error);

}  // namespace engine::file_sync
