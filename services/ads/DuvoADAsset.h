#pragma once
#include <string>
#include <vector>

#include "foundation/core/JsonUtil.h"

// The configuration record of one advert network, a built-in resource of the platform and channel.
class DuvoADAsset {
public:
    std::string UserId;
    std::string AdAppId;
    std::string AppKey;
    bool HaveInterteristalAd = false;
    bool HaveRecommendAd = false;
    std::string AdmobID;
    bool isCheckUmeng = true;
    std::string GameName;
    std::string PackageName;
};

void to_json(Kestrel::Core::JsonUtil::Json& j, const DuvoADAsset& a);
void from_json(const Kestrel::Core::JsonUtil::Json& j, DuvoADAsset& a);
