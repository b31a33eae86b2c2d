#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/FileIO.h"

// The durable steps the background writer is made of; engine/core only.
namespace engine::file_sync {

// Temp file, fsync, rename: durable once the folder is synced (SyncFolderOf).
bool WriteAndRename(const std::string& path, std::string_view bytes, engine::FileAccess access, std::string& error);
// Unlinks the file, durable once the folder is synced; a missing file is no error.
bool Remove(const std::string& path, std::string& error);
bool SyncFolderOf(const std::string& path, std::string& error);
// Appends the bytes; first moves a file of rotateAtBytes or more to "<path>.1", synced.
bool AppendRotating(const std::string& path, std::string_view bytes, uintmax_t rotateAtBytes, std::string& error);
bool SyncFileAndFolder(const std::string& path, std::string& error);

}  // namespace engine::file_sync
