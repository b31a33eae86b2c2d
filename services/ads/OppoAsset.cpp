/*
 * Converts the record to and from JSON under the same seven keys. The JSON library finds both
 * functions by argument lookup, so they must stay in the namespace of OppoAsset.
 */
#include "services/ads/OppoAsset.h"

using Kestrel::Core::JsonUtil;

// The result carries AppSecret as it is, so keep it out of logs.
void to_json(JsonUtil::Json& j, const OppoAsset& a) {
    j = JsonUtil::Json{{"AppKey", a.AppKey}, {"AppSecret", a.AppSecret}, {"AdAppId", a.AdAppId}, {"BannerCodeID", a.BannerCodeID}, {"InterteristalCodeID", a.InterteristalCodeID}, {"RewardVideoCodeID", a.RewardVideoCodeID}, {"SplashCodeID", a.SplashCodeID}};
}

void from_json(const JsonUtil::Json& j, OppoAsset& a) {
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "AppKey", a.AppKey);
    JsonUtil::Read(j, "AppSecret", a.AppSecret);
    JsonUtil::Read(j, "AdAppId", a.AdAppId);
    JsonUtil::Read(j, "BannerCodeID", a.BannerCodeID);
    JsonUtil::Read(j, "InterteristalCodeID", a.InterteristalCodeID);
    JsonUtil::Read(j, "RewardVideoCodeID", a.RewardVideoCodeID);
    JsonUtil::Read(j, "SplashCodeID", a.SplashCodeID);
}
