#pragma once
#include <string>
#include <vector>

#include "foundation/core/JsonUtil.h"

// The configuration record of one advert network, a built-in resource of the platform and channel.
class OppoAsset {
public:
    std::string AppKey;
    std::string AppSecret;
    std::string AdAppId;
    std::string BannerCodeID;
    std::string InterteristalCodeID;
    std::string RewardVideoCodeID;
    std::string SplashCodeID;
};

void to_json(Kestrel::Core::JsonUtil::Json& j, const OppoAsset& a);
void from_json(const Kestrel::Core::JsonUtil::Json& j, OppoAsset& a);
