/*
 * Converts a DuvoADAsset to and from a JSON object with one key per field. Each key is the field's
 * name, spelled alike in both functions.
 */
#include "services/ads/DuvoADAsset.h"

using Kestrel::Core::JsonUtil;

void to_json(JsonUtil::Json& j, const DuvoADAsset& a) {
    // Correcting the spelling of HaveInterteristalAd here alone would write a key that from_json
    // does not look up.
    j = JsonUtil::Json{{"UserId", a.UserId}, {"AdAppId", a.AdAppId}, {"AppKey", a.AppKey}, {"HaveInterteristalAd", a.HaveInterteristalAd}, {"HaveRecommendAd", a.HaveRecommendAd}, {"AdmobID", a.AdmobID}, {"isCheckUmeng", a.isCheckUmeng}, {"GameName", a.GameName}, {"PackageName", a.PackageName}};
}

void from_json(const JsonUtil::Json& j, DuvoADAsset& a) {
    // The object check comes before the first field is touched.
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "UserId", a.UserId);
    JsonUtil::Read(j, "AdAppId", a.AdAppId);
    JsonUtil::Read(j, "AppKey", a.AppKey);
    JsonUtil::Read(j, "HaveInterteristalAd", a.HaveInterteristalAd);
    JsonUtil::Read(j, "HaveRecommendAd", a.HaveRecommendAd);
    JsonUtil::Read(j, "AdmobID", a.AdmobID);
    JsonUtil::Read(j, "isCheckUmeng", a.isCheckUmeng);
    JsonUtil::Read(j, "GameName", a.GameName);
    JsonUtil::Read(j, "PackageName", a.PackageName);
}
