#pragma once
#include <string>
#include <vector>

#include "foundation/core/JsonUtil.h"

// The configuration record of one advert network, a built-in resource of the platform and channel.
class VungleAdAsset {
public:
    std::string AdId;
    std::string DefaultID;
    std::string RewardedID;
};

void to_json(Kestrel::Core::JsonUtil::Json& j, const VungleAdAsset& a);
void from_json(const Kestrel::Core::JsonUtil::Json& j, VungleAdAsset& a);
