/*
 * Holds one skip price under its ID, in two variants: SkipManager returns UseGold_Free in the free
 * price mode and UseGold otherwise.
 */
#pragma once
#include <string>

#include "foundation/core/JsonUtil.h"

// One row of the skip-price table.
struct SkipInfo {
    std::string ID;
    int UseGold = 0;
    int UseGold_Free = 0;
    std::string Des;
};

inline void from_json(const Kestrel::Core::JsonUtil::Json& j, SkipInfo& r) {
    using Kestrel::Core::JsonUtil;
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "ID", r.ID);
    JsonUtil::Read(j, "UseGold", r.UseGold);
    JsonUtil::Read(j, "UseGold_Free", r.UseGold_Free);
    JsonUtil::Read(j, "Des", r.Des);
}
