/*
 * Maps the five ID strings of an AdmobAsset to and from JSON; both directions must spell each key
 * alike, "InterteristalCodeID" included, or a written record would not read back.
 */
#include "services/ads/AdmobAsset.h"

using Kestrel::Core::JsonUtil;

void to_json(JsonUtil::Json& j, const AdmobAsset& a) {
    j = JsonUtil::Json{{"AdMobAppId", a.AdMobAppId}, {"BannerCodeID", a.BannerCodeID}, {"CubeCodeID", a.CubeCodeID}, {"InterteristalCodeID", a.InterteristalCodeID}, {"RewardVideoCodeID", a.RewardVideoCodeID}};
}

void from_json(const JsonUtil::Json& j, AdmobAsset& a) {
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "AdMobAppId", a.AdMobAppId);
    JsonUtil::Read(j, "BannerCodeID", a.BannerCodeID);
    JsonUtil::Read(j, "CubeCodeID", a.CubeCodeID);
    JsonUtil::Read(j, "InterteristalCodeID", a.InterteristalCodeID);
    JsonUtil::Read(j, "RewardVideoCodeID", a.RewardVideoCodeID);
}
