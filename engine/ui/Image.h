#pragma once
#include <memory>

#include "engine/assets/Asset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// A sprite (or a plain colour box when there is none).
class Image : public Graphic, public ILayoutElement {
public:
    std::shared_ptr<Sprite> sprite;
    // Drawn in place of the sprite's picture: a texture of the image's own, with pixels the game
    // may read and paint.
    std::shared_ptr<Texture2D> overrideTexture;
    bool preserveAspect = false;

    // The box takes the sprite's size in pixels.
    void SetNativeSize();
    // What a renderer draws: the override, else the sprite's texture.
    const Texture2D* mainTexture() const;

    float preferredWidth() const override { return sprite ? sprite->rect.width : 0; }
    float preferredHeight() const override { return sprite ? sprite->rect.height : 0; }
};

}  // namespace engine
