#include "game/puzzles/DragBase.h"

ENGINE_REGISTER_TYPE(DragBase, engine::Behaviour)

void DragBase::Reflect(engine::TypeBuilder<DragBase>& t) {
    t.Field("m_Max", &DragBase::m_Max).Field("m_Min", &DragBase::m_Min);
}

void DragBase::Awake() {
    if (!m_Init) Init();
}

void DragBase::Init() {
    m_trans = engine::RectTransform::Of(gameObject());
    engine::GameObject* parent = gameObject()->parent();
    m_parent = parent ? engine::RectTransform::Of(parent) : nullptr;
    m_Init = true;
}

bool DragBase::MapToParent(engine::Vector2 screen, engine::Vector2& local) const {
    return m_parent && m_parent->ScreenPointToLocalPoint(screen, local);
}

void DragBase::OnBeginDrag(engine::PointerEventData& eventData) {
    if (!m_Init) Init();
    // The grab is where the finger went down: the drag begins only past the threshold, and an
    // offset taken there would leave the piece trailing the finger by that distance.
    engine::Vector2 p;
    if (!m_trans || !MapToParent(eventData.pressPosition, p)) return;
    const engine::Vector2 at = m_trans->anchoredPosition();
    m_Offset = {at.x - p.x, at.y - p.y};
}

void DragBase::OnDrag(engine::PointerEventData& eventData) {
    engine::Vector2 p;
    if (!m_trans || !MapToParent(eventData.position, p)) return;
    m_NowPos = {engine::Mathf::Clamp(p.x + m_Offset.x, m_Min.x, m_Max.x),
                engine::Mathf::Clamp(p.y + m_Offset.y, m_Min.y, m_Max.y)};
    m_trans->SetAnchoredPosition(m_NowPos);
}

void DragBase::OnEndDrag(engine::PointerEventData&) {}
