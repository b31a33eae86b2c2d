/*
 * Passes m_TextId to the UI root's top text when the object is clicked; without a UI root the
 * click does nothing.
 */
#include "game/puzzles/effects/ComponentFloatingText.h"

#include "game/ui/UIRoot.h"

ENGINE_REGISTER_TYPE(ComponentFloatingText, engine::Behaviour)

void ComponentFloatingText::Reflect(engine::TypeBuilder<ComponentFloatingText>& t) {
    t.Field("m_TextId", &ComponentFloatingText::m_TextId);
}

void ComponentFloatingText::OnPointerClick(engine::PointerEventData&) {
    if (UIRoot* root = UIRoot::Instance->get()) root->ShowTop(m_TextId);
}
