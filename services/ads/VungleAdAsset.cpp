/*
 * Converts the three ids to and from JSON, using the same keys in both directions so that a
 * written record reads back.
 */
#include "services/ads/VungleAdAsset.h"

using Kestrel::Core::JsonUtil;

void to_json(JsonUtil::Json& j, const VungleAdAsset& a) {
    j = JsonUtil::Json{{"AdId", a.AdId}, {"DefaultID", a.DefaultID}, {"RewardedID", a.RewardedID}};
}

void from_json(const JsonUtil::Json& j, VungleAdAsset& a) {
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "AdId", a.AdId);
    JsonUtil::Read(j, "DefaultID", a.DefaultID);
    JsonUtil::Read(j, "RewardedID", a.RewardedID);
}
