/*
 * Converts the record to and from JSON under seven keys that must match letter for letter in both
 * functions.
 */
#include "services/ads/VivoAsset.h"

using Kestrel::Core::JsonUtil;

void to_json(JsonUtil::Json& j, const VivoAsset& a) {
    j = JsonUtil::Json{{"UnionAppId", a.UnionAppId}, {"AdAppId", a.AdAppId}, {"BannerCodeID", a.BannerCodeID}, {"InterteristalCodeID", a.InterteristalCodeID}, {"InterteristalCodeID2", a.InterteristalCodeID2}, {"RewardVideoCodeID", a.RewardVideoCodeID}, {"SplashCodeID", a.SplashCodeID}};
}

void from_json(const JsonUtil::Json& j, VivoAsset& a) {
    // The shape check precedes the reads, which fill the caller's existing object in place.
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "UnionAppId", a.UnionAppId);
    JsonUtil::Read(j, "AdAppId", a.AdAppId);
    JsonUtil::Read(j, "BannerCodeID", a.BannerCodeID);
    JsonUtil::Read(j, "InterteristalCodeID", a.InterteristalCodeID);
    // The second interstitial id has its own key; nothing here copies it from the first.
    JsonUtil::Read(j, "InterteristalCodeID2", a.InterteristalCodeID2);
    JsonUtil::Read(j, "RewardVideoCodeID", a.RewardVideoCodeID);
    JsonUtil::Read(j, "SplashCodeID", a.SplashCodeID);
}
