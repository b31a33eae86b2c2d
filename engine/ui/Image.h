#pragma once
#include <memory>

#include "engine/assets/Asset.h"
#include "engine/core/LayoutField.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// A sprite (or a plain colour box when there is none).
class Image : public Graphic, public ILayoutElement {
public:
    Image() { m_uiKind |= ui_kind::kImage | ui_kind::kLayoutElement; }

    LayoutField<std::shared_ptr<Sprite>> sprite;
    // Drawn in place of the sprite's picture: a texture of the image's own, with pixels the game
    // may read and paint.
    std::shared_ptr<Texture2D> overrideTexture;
    bool preserveAspect = false;

    // Filled images show only part of the picture: a strip from one edge, or a pie slice.
    enum class Type { Simple = 0, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // 0..1
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    // The box takes the sprite's size in pixels.
    void SetNativeSize();
    // What a renderer draws: the override, else the sprite's texture.
    const Texture2D* mainTexture() const;
    // The same picture with the pointer that owns it (for work that must keep it alive), or null.
    const std::shared_ptr<Texture2D>* mainTextureOwner() const;

    float preferredWidth() const override { return sprite ? sprite->rect.width : 0; }
    float preferredHeight() const override { return sprite ? sprite->rect.height : 0; }
};

}  // namespace engine
