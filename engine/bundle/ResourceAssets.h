#pragma once
#include <memory>
#include <string_view>

#include "engine/assets/Asset.h"

namespace engine {

// Pictures among the built-in resources: "<path>.png", read through Resources.
class ResourceAssets {
public:
    // The whole picture as a sprite with a centred pivot; null when missing or unreadable.
    static std::shared_ptr<Sprite> LoadSprite(std::string_view path);
};

}  // namespace engine
