/*
 * Converts the record to and from JSON; a new field needs its key in both functions, spelled
 * alike, or it won't survive a round trip.
 */
#include "services/ads/TTAdAsset.h"

using Kestrel::Core::JsonUtil;

void to_json(JsonUtil::Json& j, const TTAdAsset& a) {
    // Each inner pair starts with a string, which makes the library build an object rather than an
    // array of arrays. The assignment replaces whatever j held.
    j = JsonUtil::Json{{"AdAppId", a.AdAppId}, {"AppName", a.AppName}, {"BannerCodeID", a.BannerCodeID}, {"CubeCodeID", a.CubeCodeID}, {"InterteristalCodeID", a.InterteristalCodeID}, {"RewardVideoCodeID", a.RewardVideoCodeID}, {"FullScreenVideoCodeID", a.FullScreenVideoCodeID}, {"SplashCodeID", a.SplashCodeID}, {"FeedCodeID", a.FeedCodeID}, {"GameName", a.GameName}, {"PackageName", a.PackageName}};
}

void from_json(const JsonUtil::Json& j, TTAdAsset& a) {
    // The shape check comes before any field of the record is touched.
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "AdAppId", a.AdAppId);
    JsonUtil::Read(j, "AppName", a.AppName);
    JsonUtil::Read(j, "BannerCodeID", a.BannerCodeID);
    JsonUtil::Read(j, "CubeCodeID", a.CubeCodeID);
    JsonUtil::Read(j, "InterteristalCodeID", a.InterteristalCodeID);
    JsonUtil::Read(j, "RewardVideoCodeID", a.RewardVideoCodeID);
    JsonUtil::Read(j, "FullScreenVideoCodeID", a.FullScreenVideoCodeID);
    JsonUtil::Read(j, "SplashCodeID", a.SplashCodeID);
    JsonUtil::Read(j, "FeedCodeID", a.FeedCodeID);
    JsonUtil::Read(j, "GameName", a.GameName);
    JsonUtil::Read(j, "PackageName", a.PackageName);
}
