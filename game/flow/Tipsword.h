/*
 * Loads the hint table from a JSON object, handing the elements of its "tipsword" array to the
 * from_json in Tipword.h.
 */
#pragma once
#include <vector>

#include "game/flow/Tipword.h"

// The hint text table "Tipsword": {"tipsword":[...]}.
struct Tipsword {
    std::vector<Tipword> tipsword;
};

inline void from_json(const Kestrel::Core::JsonUtil::Json& j, Tipsword& r) {
    Kestrel::Core::JsonUtil::RequireObject(j);
    Kestrel::Core::JsonUtil::Read(j, "tipsword", r.tipsword);
}
