#pragma once
#include <string>
#include <vector>

#include "foundation/core/JsonUtil.h"

// The configuration record of one advert network, a built-in resource of the platform and channel.
class M4399Asset {
public:
    std::string AdAppId;
    std::string BannerCodeID;
    std::string CubeCodeID;
    std::string InterteristalCodeID;
    std::string InterteristalCodeID2;
    std::string RewardVideoCodeID;
    std::string SplashCodeID;
    std::string FullScreenVideoCodeID;
};

void to_json(Kestrel::Core::JsonUtil::Json& j, const M4399Asset& a);
void from_json(const Kestrel::Core::JsonUtil::Json& j, M4399Asset& a);
