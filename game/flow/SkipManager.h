#pragma once
#include <string>

// The table of puzzle-skip prices.
// Stand-in: loading does nothing yet.
class SkipManager {
public:
    static void Init(const std::string& skipConfigName);
};
