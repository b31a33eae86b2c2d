#pragma once
#include "game/puzzles/DragBase.h"

// A lens dragged over a scene: its window shows the matching part of an enlarged picture.
class MagnifierBase : public DragBase {
public:
    engine::Ref<engine::RectTransform> m_MaskTrans;
    engine::Ref<engine::RectTransform> m_BigPicTrans;
    engine::Vector2 m_PixelRate{1, 1};
    engine::Vector2 m_MagnifierRegionPos;

    void Init() override;
    void OnDrag(engine::PointerEventData& eventData) override;

    static void Reflect(engine::TypeBuilder<MagnifierBase>& t);
};
