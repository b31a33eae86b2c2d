/*
 * Converts an FBAdAsset to and from a JSON object of seven strings, each stored under its field's
 * name.
 */
#include "services/ads/FBAdAsset.h"

using Kestrel::Core::JsonUtil;

void to_json(JsonUtil::Json& j, const FBAdAsset& a) {
    // The keys must match those in from_json letter for letter, InterteristalCodeID included, or a
    // written value is not read back.
    j = JsonUtil::Json{{"BannerCodeID", a.BannerCodeID}, {"CubeCodeID", a.CubeCodeID}, {"InterteristalCodeID", a.InterteristalCodeID}, {"RewardVideoCodeID", a.RewardVideoCodeID}, {"TestDeviceID", a.TestDeviceID}, {"GameName", a.GameName}, {"PackageName", a.PackageName}};
}

void from_json(const JsonUtil::Json& j, FBAdAsset& a) {
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "BannerCodeID", a.BannerCodeID);
    JsonUtil::Read(j, "CubeCodeID", a.CubeCodeID);
    JsonUtil::Read(j, "InterteristalCodeID", a.InterteristalCodeID);
    JsonUtil::Read(j, "RewardVideoCodeID", a.RewardVideoCodeID);
    JsonUtil::Read(j, "TestDeviceID", a.TestDeviceID);
    JsonUtil::Read(j, "GameName", a.GameName);
    JsonUtil::Read(j, "PackageName", a.PackageName);
}
