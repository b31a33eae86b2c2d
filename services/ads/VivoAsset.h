#pragma once
#include <string>
#include <vector>

#include "foundation/core/JsonUtil.h"

// The configuration record of one advert network, a built-in resource of the platform and channel.
class VivoAsset {
public:
    std::string UnionAppId;
    std::string AdAppId;
    std::string BannerCodeID;
    std::string InterteristalCodeID;
    std::string InterteristalCodeID2;
    std::string RewardVideoCodeID;
    std::string SplashCodeID;
};

void to_json(Kestrel::Core::JsonUtil::Json& j, const VivoAsset& a);
void from_json(const Kestrel::Core::JsonUtil::Json& j, VivoAsset& a);
