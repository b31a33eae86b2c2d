#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Built-in resources: text assets shipped in a folder beside the app, loaded by path without extension.
class Resources {
public:
    static void SetRoot(std::string folder);
    static const std::string& root();
    // Tries the path as given and with ".txt", ".json" and ".bytes". Paths leaving the folder are refused.
    static std::optional<std::string> LoadText(std::string_view path);
    // Tests and tools put in-memory resources in front of the folder.
    static void SetOverride(std::string path, std::string text);
    static void RemoveOverride(const std::string& path);
    static void ClearOverrides();
};

}  // namespace engine
