#pragma once
#include <string>
#include <vector>

#include "foundation/core/JsonUtil.h"

// The configuration record of one advert network, a built-in resource of the platform and channel.
class MTGAdAsset {
public:
    std::string AdAppId;
    std::string AppKey;
    std::string BannerCodeID;
    std::string CubeCodeID;
    std::string InterteristalCodeID;
    std::string RewardVideoCodeID;
    std::string FullScreenVideoCodeID;
    std::string SplashCodeID;
    std::string GameName;
    std::string PackageName;
};

void to_json(Kestrel::Core::JsonUtil::Json& j, const MTGAdAsset& a);
void from_json(const Kestrel::Core::JsonUtil::Json& j, MTGAdAsset& a);
