#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Image.h"

// A scene trigger set when a chapter step is initialised: whether it takes touches, its colour.
struct ChapterLock {
    engine::Ref<engine::Image> m_Trigger;
    bool m_RayCast = false;
    engine::Color m_Color{1, 1, 1, 0};

    void Init();

    static void Reflect(engine::TypeBuilder<ChapterLock>& t);
};
