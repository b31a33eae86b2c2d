#pragma once
#include <string>
#include <vector>

#include "foundation/core/JsonUtil.h"

// The configuration record of one advert network, a built-in resource of the platform and channel.
class EngineAdAsset {
public:
    std::string AdId;
};

void to_json(Kestrel::Core::JsonUtil::Json& j, const EngineAdAsset& a);
void from_json(const Kestrel::Core::JsonUtil::Json& j, EngineAdAsset& a);
