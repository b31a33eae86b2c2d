/*
 * Loads a built-in picture by reading its PNG bytes through Resources and passing them to the
 * sprite decoder.
 */
#include "engine/bundle/ResourceAssets.h"

#include "engine/bundle/BuiltinDecoders.h"
#include "engine/bundle/BundleFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace engine {

std::shared_ptr<Sprite> ResourceAssets::LoadSprite(std::string_view path) {
    auto bytes = Resources::LoadText(std::string(path) + ".png");
    // A missing picture gives null without a log line from here; one that fails to decode is
    // logged below.
    if (!bytes) return nullptr;
    RegisterBuiltinDecoders();
    std::string error;
    auto sprite = AssetAs<Sprite>(AssetDecoders::Decode(bundle::kSprite, std::string(path), *bytes,
                                                        nlohmann::ordered_json::object(), error));
    if (!sprite) Debug::LogError("Resources: picture '" + std::string(path) + "' is unreadable: " + error);
    return sprite;
}

}  // namespace engine
