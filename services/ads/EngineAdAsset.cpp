/*
 * Converts an EngineAdAsset to and from a JSON object whose single key is AdId.
 */
#include "services/ads/EngineAdAsset.h"

using Kestrel::Core::JsonUtil;

void to_json(JsonUtil::Json& j, const EngineAdAsset& a) {
    j = JsonUtil::Json{{"AdId", a.AdId}};
}

void from_json(const JsonUtil::Json& j, EngineAdAsset& a) {
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "AdId", a.AdId);
}
