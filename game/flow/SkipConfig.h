/*
 * Reads the list of skip prices from JSON, keeping the row order that SkipManager's first-match
 * search depends on.
 */
#pragma once
#include <vector>

#include "game/flow/SkipInfo.h"

// The skip-price table "SkipConfig": {"skipConfig":[...]}.
struct SkipConfig {
    std::vector<SkipInfo> skipConfig;
};

inline void from_json(const Kestrel::Core::JsonUtil::Json& j, SkipConfig& r) {
    Kestrel::Core::JsonUtil::RequireObject(j);
    Kestrel::Core::JsonUtil::Read(j, "skipConfig", r.skipConfig);
}
