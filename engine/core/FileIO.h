#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces the file whole: write to a temp file, flush, rename. A crash leaves the old or the new file.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
std::optional<std::string> ReadFile(const std::string& path);
// Deletes the "<file>.tmp" leftovers of WriteFileAtomic under folder (a kill between opening and
// renaming leaves one); at start-up, before anything writes. Returns how many went.
size_t RemoveStaleTemporaries(const std::string& folder);
// Moves a damaged file aside ("<path>.damaged-<n>") so it is never silently overwritten.
std::string KeepAside(const std::string& path);

}  // namespace engine
