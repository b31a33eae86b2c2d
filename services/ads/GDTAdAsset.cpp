/*
 * Converts a GDTAdAsset to and from a JSON object of nine strings, each stored under its field's
 * name.
 */
#include "services/ads/GDTAdAsset.h"

using Kestrel::Core::JsonUtil;

void to_json(JsonUtil::Json& j, const GDTAdAsset& a) {
    // A field added to the class needs an entry here and a Read in from_json, since nothing ties
    // the two lists together.
    j = JsonUtil::Json{{"AdAppId", a.AdAppId}, {"SplashCodeID", a.SplashCodeID}, {"BannerCodeID", a.BannerCodeID}, {"CubeCodeID", a.CubeCodeID}, {"NativeExpressID", a.NativeExpressID}, {"InterteristalCodeID", a.InterteristalCodeID}, {"RewardVideoCodeID", a.RewardVideoCodeID}, {"GameName", a.GameName}, {"PackageName", a.PackageName}};
}

void from_json(const JsonUtil::Json& j, GDTAdAsset& a) {
    // The object check runs before the first Read, ahead of any change to the record.
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "AdAppId", a.AdAppId);
    JsonUtil::Read(j, "SplashCodeID", a.SplashCodeID);
    JsonUtil::Read(j, "BannerCodeID", a.BannerCodeID);
    JsonUtil::Read(j, "CubeCodeID", a.CubeCodeID);
    JsonUtil::Read(j, "NativeExpressID", a.NativeExpressID);
    JsonUtil::Read(j, "InterteristalCodeID", a.InterteristalCodeID);
    JsonUtil::Read(j, "RewardVideoCodeID", a.RewardVideoCodeID);
    JsonUtil::Read(j, "GameName", a.GameName);
    JsonUtil::Read(j, "PackageName", a.PackageName);
}
