/*
 * Finds the graphics under a screen point by walking the canvases' shared item list from last to
 * first, so hits come out top-most first without sorting. The member version keeps only its own
 * canvas's items, the static one considers them all, and both append to results without clearing
 * it.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
bool Hits(const CanvasItem& item, Vector2 screen) {
    if (!item.raycastable || !item.graphic->raycastTarget) return false;
    // The clip is tested in screen space, but the rect in the item's local space, which needs an
    // invertible transform.
    if (item.clipped && !item.clip.Contains(screen)) return false;
    if (!item.invertible) return false;
    Vector2 local = item.fromScreen.MultiplyPoint(screen);
    return item.rect.Contains(local) && item.graphic->IsRaycastLocationValid(local);
}

void Collect(const std::vector<CanvasItem>& items, Vector2 screen, const Canvas* only,
             std::vector<RaycastResult>& results) {
    // Comparing before the decrement lets the unsigned index reach 0 and skips an empty list.
    for (size_t i = items.size(); i-- > 0;) {
        const CanvasItem& item = items[i];
        if (only && item.canvas != only) continue;
        if (Hits(item, screen))
            results.push_back({item.graphic->gameObject(), item.graphic, static_cast<int>(i), screen});
    }
}
}  // namespace

void GraphicRaycaster::Raycast(Vector2 screen, std::vector<RaycastResult>& results) const {
    const Canvas* canvas = gameObject()->ComponentOfKind<const Canvas>(ui_kind::kCanvas);
    if (!canvas || !isActiveAndEnabled()) return;
    Collect(Canvas::AllItems(), screen, canvas, results);
}

void GraphicRaycaster::RaycastAll(Vector2 screen, std::vector<RaycastResult>& results) {
    Collect(Canvas::AllItems(), screen, nullptr, results);
}

}  // namespace engine
