#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The durable steps the background writer is made of; engine/core only.
namespace engine::file_sync {

// Unlinks the file and syncs its folder; a missing file is no error.
bool RemoveDurably(const std::string& path, std::string& error);
// Appends the bytes; first moves a file of rotateAtBytes or more to "<path>.1", synced.
bool AppendRotating(const std::string& path, std::string_view bytes, uintmax_t rotateAtBytes, std::string& error);
bool SyncFileAndFolder(const std::string& path, std::string& error);

}  // namespace engine::file_sync
