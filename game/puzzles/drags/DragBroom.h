#pragma once
#include "game/puzzles/DragBase.h"

// A broom that catches a knife when brought near it, and falls out of the scene with it.
class DragBroom : public DragBase {
public:
    engine::Ref<engine::RectTransform> m_KnifeTrans;  // under the broom's parent
    bool m_GetKnife = false;

    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    static void Reflect(engine::TypeBuilder<DragBroom>& t);
};
