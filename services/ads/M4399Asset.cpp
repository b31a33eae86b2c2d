/*
 * Converts an M4399Asset to and from a JSON object of eight strings, each stored under its field's
 * name.
 */
#include "services/ads/M4399Asset.h"

using Kestrel::Core::JsonUtil;

void to_json(JsonUtil::Json& j, const M4399Asset& a) {
    // InterteristalCodeID and InterteristalCodeID2 are separate keys, not a list, and from_json
    // reads each into its own field.
    j = JsonUtil::Json{{"AdAppId", a.AdAppId}, {"BannerCodeID", a.BannerCodeID}, {"CubeCodeID", a.CubeCodeID}, {"InterteristalCodeID", a.InterteristalCodeID}, {"InterteristalCodeID2", a.InterteristalCodeID2}, {"RewardVideoCodeID", a.RewardVideoCodeID}, {"SplashCodeID", a.SplashCodeID}, {"FullScreenVideoCodeID", a.FullScreenVideoCodeID}};
}

void from_json(const JsonUtil::Json& j, M4399Asset& a) {
    // The object check runs before the first Read, ahead of any change to the record.
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "AdAppId", a.AdAppId);
    JsonUtil::Read(j, "BannerCodeID", a.BannerCodeID);
    JsonUtil::Read(j, "CubeCodeID", a.CubeCodeID);
    JsonUtil::Read(j, "InterteristalCodeID", a.InterteristalCodeID);
    JsonUtil::Read(j, "InterteristalCodeID2", a.InterteristalCodeID2);
    JsonUtil::Read(j, "RewardVideoCodeID", a.RewardVideoCodeID);
    JsonUtil::Read(j, "SplashCodeID", a.SplashCodeID);
    JsonUtil::Read(j, "FullScreenVideoCodeID", a.FullScreenVideoCodeID);
}
