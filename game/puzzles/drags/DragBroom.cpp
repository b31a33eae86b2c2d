/*
 * Adds a catch and a drop to the plain drag. Once the knife is caught, m_GetKnife stays set and
 * the knife follows each drag. Releasing the broom low enough with the knife caught hides the
 * broom's image and disables the component.
 */
#include "game/puzzles/drags/DragBroom.h"

#include "engine/ui/Image.h"
#include "game/ui/Extension.h"

ENGINE_REGISTER_TYPE(DragBroom, DragBase)

void DragBroom::Reflect(engine::TypeBuilder<DragBroom>& t) { t.Field("m_KnifeTrans", &DragBroom::m_KnifeTrans); }

void DragBroom::OnDrag(engine::PointerEventData& eventData) {
    DragBase::OnDrag(eventData);
    if (!m_trans || !m_KnifeTrans) return;
    const engine::Vector2 broom = m_trans->anchoredPosition();
    if (!m_GetKnife) {
        const engine::Vector2 knife = m_KnifeTrans->anchoredPosition();
        const float dx = knife.x - broom.x, dy = knife.y - broom.y;
        // Distances of 30 and 39 make about 49.2 and catch; 30 and 40 make exactly 50 and do not.
        m_GetKnife = std::sqrt(dx * dx + dy * dy) < 50;
    }
    if (m_GetKnife) m_KnifeTrans->SetAnchoredPosition(broom);
}

void DragBroom::OnEndDrag(engine::PointerEventData&) {
    if (!m_trans || !m_GetKnife || !(m_trans->anchoredPosition().y < -10)) return;
    if (auto* image = GetComponent<engine::Image>()) {
        image->raycastTarget = false;
        Extension::Hide(image);
    }
    SetEnabled(false);
}
