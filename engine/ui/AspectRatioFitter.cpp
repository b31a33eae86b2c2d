/*
 * Sizes a box by its ratio in one of two ways: from its own other side, or from the parent's box.
 * Each mode acts on a single axis pass, 0 for width or 1 for height, and ignores the other. A
 * missing box or a ratio of zero or less leaves everything as it was.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void AspectRatioFitter::SetLayout(int axis) {
    auto* rt = RectTransform::Of(gameObject());
    if (!rt || aspectRatio <= 0) return;
    switch (aspectMode) {
        case AspectMode::None: return;
        case AspectMode::WidthControlsHeight:
            if (axis == 1) rt->SetSizeWithCurrentAnchors(1, rt->size().x / aspectRatio);
            return;
        case AspectMode::HeightControlsWidth:
            if (axis == 0) rt->SetSizeWithCurrentAnchors(0, rt->size().y * aspectRatio);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            if (axis != 0) return;
            Rect parent = rt->ParentRect();
            if (parent.width <= 0 || parent.height <= 0) return;
            // For a 200 by 100 parent and ratio 1 this is true: fit goes by height and gives 100
            // by 100, envelope by width and gives 200 by 200.
            bool wider = parent.width / parent.height > aspectRatio;
            // Fit keeps the whole box inside the parent; envelope covers the parent.
            bool byHeight = aspectMode == AspectMode::FitInParent ? wider : !wider;
            Vector2 size = byHeight ? Vector2{parent.height * aspectRatio, parent.height}
                                    : Vector2{parent.width, parent.width / aspectRatio};
            rt->SetAnchorMin({0, 0});
            rt->SetAnchorMax({1, 1});
            rt->SetAnchoredPosition({0, 0});
            rt->SetSizeDelta({size.x - parent.width, size.y - parent.height});
            return;
        }
    }
}

}  // namespace engine
