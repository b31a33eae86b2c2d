/*
 * Holds the mode and ratio of a box in LayoutFields; Canvas.cpp copies both after a layout that
 * read them, and so can notice a later write that made no mark.
 */
#pragma once
#include "engine/core/ChangeMarks.h"
#include "engine/core/Component.h"
#include "engine/core/LayoutField.h"

namespace engine {

// Keeps its own box at a width-to-height ratio.
class AspectRatioFitter : public Behaviour {
public:
    AspectRatioFitter() { m_uiKind = ui_kind::kAspectFitter; m_frameCalls = false; }
    enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };
    LayoutField<AspectMode> aspectMode = AspectMode::None;
    LayoutField<float> aspectRatio = 1;

    void SetLayout(int axis);
};

}  // namespace engine
