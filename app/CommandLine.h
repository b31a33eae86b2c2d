#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace app {

struct Options {
    bool headless = false;
    std::string dataDir;  // empty: the game's folder under the XDG data home
    std::optional<uint64_t> frames;
    engine::RuntimePlatform platform = engine::RuntimePlatform::Android;
    std::string screenshot;
    std::string walkthrough;
    // The screen: the window's size (else the largest 16:9 size on the display), or the headless screen's.
    int width = 0, height = 0;
    bool fullscreen = false;
    bool help = false;
};

struct ParseResult {
    bool ok = true;
    std::string error;
    Options options;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// $XDG_DATA_HOME/kestrel-escape, or ~/.local/share/kestrel-escape.
std::string DefaultDataDir();

}  // namespace app
