#pragma once
#include <string>
#include <vector>

#include "foundation/core/JsonUtil.h"

// The configuration record of one advert network, a built-in resource of the platform and channel.
class M233Asset {
public:
    std::string AdAppId;
    std::string InterteristalCodeID;
    std::string RewardVideoCodeID;
    std::string FullScreenVideoCodeID;
};

void to_json(Kestrel::Core::JsonUtil::Json& j, const M233Asset& a);
void from_json(const Kestrel::Core::JsonUtil::Json& j, M233Asset& a);
