#pragma once
#include <string>

#include "engine/core/PerRun.h"

// The release-signing texts of the phone's packaging step. They are signing secrets: they come from
// a deployment file outside version control (never from the built-in resources), are never logged,
// and stay empty while the game runs; nothing in the game reads them.
class GoogleAPPBundle {
public:
    static inline engine::PerRun<std::string> ksPath;
    static inline engine::PerRun<std::string> ksPass;
    static inline engine::PerRun<std::string> alias;
    static inline engine::PerRun<std::string> aliasPass;

    // Reads the four texts from the JSON file at path (keys "ksPath", "ksPass", "alias",
    // "aliasPass"); false, with all four empty, when it is missing, malformed or lacks one.
    static bool Load(const std::string& path);
};
