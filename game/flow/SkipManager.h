#pragma once
#include <optional>
#include <string>

#include "foundation/core/MonoSingleton.h"
#include "game/flow/SkipConfig.h"

// The table of puzzle-skip prices, on the scene object "SkipManager" kept for the run.
class SkipManager : public Kestrel::Core::MonoSingleton<SkipManager> {
public:
    static constexpr Kestrel::Core::MonoSingletonAttribute kMonoSingleton{"SkipManager"};

    // The instance; a warning when there is none.
    static SkipManager* Get();

    // Loads the table of that name from "gamedatas"; a missing asset leaves no table.
    static void Init(const std::string& skipConfigName);
    // The price of the skip in the current price mode; -1 when there is no table or no row.
    static int GetSkipGold(const std::string& ID);

    // A text that does not parse logs an error and keeps the table held before.
    void ReadTable(const std::string& text);

    std::optional<SkipConfig> m_SkipData;
};
