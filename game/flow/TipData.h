#pragma once
#include <vector>

#include "game/flow/TipsInfo.h"

// The hint table "TipConfig": {"tipConfig":[...]}, in offer order.
struct TipData {
    std::vector<TipsInfo> tipConfig;
};

inline void from_json(const Kestrel::Core::JsonUtil::Json& j, TipData& r) {
    Kestrel::Core::JsonUtil::RequireObject(j);
    Kestrel::Core::JsonUtil::Read(j, "tipConfig", r.tipConfig);
}
