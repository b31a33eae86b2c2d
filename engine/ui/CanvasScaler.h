#pragma once
#include "engine/core/ChangeMarks.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Sets the scale factor of the canvas on its object from the screen size.
class CanvasScaler : public Behaviour {
public:
    CanvasScaler() { m_uiKind = ui_kind::kScaler; m_frameCalls = false; }

    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;  // used by ConstantPixelSize
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height, in between blends (logarithmically)

    float ComputeScaleFactor(Vector2 screenSize) const;
    // The fields set with a change mark, so boxes below are resized at once.
    void SetReferenceResolution(Vector2 resolution);
    void SetMatchWidthOrHeight(float match);
};

}  // namespace engine
