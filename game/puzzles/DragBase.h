#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

// A draggable scene piece: keeps the grab offset and clamps its anchored position per axis.
class DragBase : public engine::Behaviour,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    engine::Vector2 m_Max{9999, 9999};
    engine::Vector2 m_Min{-9999, -9999};
    engine::Ref<engine::RectTransform> m_trans;
    engine::Ref<engine::RectTransform> m_parent;
    engine::Vector2 m_NowPos;
    engine::Vector2 m_Offset;
    bool m_Init = false;

    virtual void Init();
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void Awake() override;

    static void Reflect(engine::TypeBuilder<DragBase>& t);

protected:
    // The pointer in the parent's space; false when it does not map.
    bool MapToParent(engine::Vector2 screen, engine::Vector2& local) const;
};
