#pragma once
#include <string>

// Keeps the hint tables and the bought hints.
// Stand-in: loading and clearing do nothing yet.
class TipManager {
public:
    static void Init(const std::string& tipConfigName, const std::string& tipwordName);
    // Empties the bought hints in memory.
    static void ClearData();
};
