#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/template/TypeRegistry.h"

// A canvas adaptation that a layout may place on a canvas; it keeps its results in statics.
class ScreenAdaptCtrl : public engine::Behaviour {
public:
    static inline bool IsPad = false;
    static inline float ScreenAspect = 0;
    static inline engine::Vector3 FullScreenScale{1, 1, 1};
    static inline engine::Vector3 FullScreenSize;
    static bool IsNotch() { return ScreenAspect <= 0.5f; }

    void Start() override;

    static void Reflect(engine::TypeBuilder<ScreenAdaptCtrl>&) {}

private:
    void OnDestroy() override;
    // As at a start on the screen's current size; again after every change of the size.
    void Adapt();

    int m_SizeListener = 0;
};
