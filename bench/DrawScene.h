// What the drawing benchmarks build their scenes from.
#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace bench {

// A root canvas for a scene's elements.
inline engine::RectTransform* CreateCanvas() {
    auto* canvas = engine::RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<engine::Canvas>();
    return canvas;
}

// A flat grey 64x64 picture, whole, for the elements that show one.
inline std::shared_ptr<engine::Sprite> GreySprite() {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->width = texture->height = 64;
    texture->pixels.assign(64 * 64 * 4, 200);
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    sprite->rect = {0, 0, 64, 64};
    return sprite;
}

}  // namespace bench
