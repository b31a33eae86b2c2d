#pragma once
#include "engine/core/ChangeMarks.h"
#include "engine/core/Component.h"
#include "engine/core/LayoutField.h"

namespace engine {

// Sizes its own box to what its layout elements ask for (a list growing with its children).
class ContentSizeFitter : public Behaviour {
public:
    ContentSizeFitter() { m_uiKind = ui_kind::kSizeFitter; m_frameCalls = false; }
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    LayoutField<FitMode> horizontalFit = FitMode::Unconstrained;
    LayoutField<FitMode> verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis);
};

}  // namespace engine
