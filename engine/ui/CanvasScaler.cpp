/*
 * Turns a screen size into a scale factor: either a fixed value or the ratio of the screen to the
 * reference resolution, with both axes weighed by the match mode. The setters raise a size mark
 * only when the value really differs.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    if (referenceResolution == resolution) return;
    referenceResolution = resolution;
    ui_marks::Changed(gameObject(), ui_marks::kSize);
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    if (matchWidthOrHeight == match) return;
    matchWidthOrHeight = match;
    ui_marks::Changed(gameObject(), ui_marks::kSize);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    // A side of zero or less has no usable ratio or logarithm, so the scale falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
    float wx = screen.x / referenceResolution.x;
    float wy = screen.y / referenceResolution.y;
    // A 1600x900 screen over 800x600 gives wx 2 and wy 1.5: Expand returns 1.5, Shrink 2, and a
    // match of 0.5 about 1.73.
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(wx, wy);
        case ScreenMatchMode::Shrink: return std::max(wx, wy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blending in log space keeps a half match symmetric: 2x wider and 2x shorter gives 1.
            float t = Mathf::Clamp01(matchWidthOrHeight);
            float logWeighted = Mathf::LerpUnclamped(std::log2(wx), std::log2(wy), t);
            return std::pow(2.f, logWeighted);
        }
    }
}

}  // namespace engine
