/*
 * Fits an image's box to its sprite and picks its texture, an override winning over the sprite's
 * own.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // The anchors are brought together first, so the size delta alone sets the box's size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({sprite->rect.width, sprite->rect.height});
}

const Texture2D* Image::mainTexture() const {
    const std::shared_ptr<Texture2D>* owner = mainTextureOwner();
    return owner ? owner->get() : nullptr;
}

// Points at the member itself, so the result holds only while that image or sprite lives.
const std::shared_ptr<Texture2D>* Image::mainTextureOwner() const {
    if (overrideTexture) return &overrideTexture;
    if (sprite && sprite->texture) return &sprite->texture;
    return nullptr;
}

}  // namespace engine
