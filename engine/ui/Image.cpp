/*
 * Sizes an image's box to its sprite and picks the texture to draw.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // With both anchors equal the parent adds nothing, so the size delta becomes the full size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({sprite->rect.width, sprite->rect.height});
}

const Texture2D* Image::mainTexture() const {
    if (overrideTexture) return overrideTexture.get();
    return sprite ? sprite->texture.get() : nullptr;
}

}  // namespace engine
