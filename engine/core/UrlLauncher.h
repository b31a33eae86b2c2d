#pragma once
#include <string>

namespace engine {

// Opens a link in the desktop's browser: xdg-open started with an argument list, never a shell,
// and not waited for. Only https links are opened; false when refused or the start failed.
class UrlLauncher {
public:
    static bool Open(const std::string& url);
    // The program started (for tests of the refusal rules without a browser).
    static constexpr const char* kProgram = "xdg-open";
    static bool Acceptable(const std::string& url);
};

}  // namespace engine
