/*
 * Converts an M233Asset to and from a JSON object of four strings, each stored under its field's
 * name.
 */
#include "services/ads/M233Asset.h"

using Kestrel::Core::JsonUtil;

void to_json(JsonUtil::Json& j, const M233Asset& a) {
    // Renaming a key here without its Read in from_json would break the round trip.
    j = JsonUtil::Json{{"AdAppId", a.AdAppId}, {"InterteristalCodeID", a.InterteristalCodeID}, {"RewardVideoCodeID", a.RewardVideoCodeID}, {"FullScreenVideoCodeID", a.FullScreenVideoCodeID}};
}

void from_json(const JsonUtil::Json& j, M233Asset& a) {
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "AdAppId", a.AdAppId);
    JsonUtil::Read(j, "InterteristalCodeID", a.InterteristalCodeID);
    JsonUtil::Read(j, "RewardVideoCodeID", a.RewardVideoCodeID);
    JsonUtil::Read(j, "FullScreenVideoCodeID", a.FullScreenVideoCodeID);
}
