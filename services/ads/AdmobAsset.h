#pragma once
#include <string>
#include <vector>

#include "foundation/core/JsonUtil.h"

// The configuration record of one advert network, a built-in resource of the platform and channel.
class AdmobAsset {
public:
    std::string AdMobAppId;
    std::string BannerCodeID;
    std::string CubeCodeID;
    std::string InterteristalCodeID;
    std::string RewardVideoCodeID;
};

void to_json(Kestrel::Core::JsonUtil::Json& j, const AdmobAsset& a);
void from_json(const Kestrel::Core::JsonUtil::Json& j, AdmobAsset& a);
