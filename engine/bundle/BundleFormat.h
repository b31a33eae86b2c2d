#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Our bundle file: one zip archive holding "manifest.json" and the asset files it names.
namespace engine::bundle {

inline constexpr const char* kManifestName = "manifest.json";
inline constexpr int kFormatVersion = 1;

// Asset kinds the engine decodes itself; "template" is decoded by the template layer.
inline constexpr const char* kText = "text";
inline constexpr const char* kTexture = "texture";
inline constexpr const char* kSprite = "sprite";
inline constexpr const char* kAudio = "audio";
inline constexpr const char* kFont = "font";
inline constexpr const char* kData = "data";
inline constexpr const char* kTemplate = "template";

// Limits that keep a forged archive from asking for unbounded memory.
inline constexpr uint64_t kMaxEntryBytes = 256ull << 20;
inline constexpr uint64_t kMaxBundleBytes = 1024ull << 20;
inline constexpr uint64_t kMaxManifestBytes = 16ull << 20;
// The largest bundle file taken over the network (the packed bundles are a few MiB).
inline constexpr uint64_t kMaxDownloadBytes = 64ull << 20;

// Lower-case [a-z0-9_]+.
bool IsBundleName(std::string_view name);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Orders as the lower-case texts would.
bool LessIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine::bundle
