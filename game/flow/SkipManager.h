#pragma once
#include <string>

// The table of puzzle-skip prices.
// Stand-in: no table is loaded yet, so no skip has a price.
class SkipManager {
public:
    static void Init(const std::string& skipConfigName);
    // The price of the skip in the current price mode; -1 when it has no row.
    static int GetSkipGold(const std::string& ID);
};
