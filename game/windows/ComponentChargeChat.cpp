/*
 * Passes a tap on to Window_Chat with the paragraph id and save flag from the layout, keeping no
 * state itself.
 */
#include "game/windows/ComponentChargeChat.h"

#include "game/windows/Window_Chat.h"

ENGINE_REGISTER_TYPE(ComponentChargeChat, engine::Behaviour)

void ComponentChargeChat::Reflect(engine::TypeBuilder<ComponentChargeChat>& t) {
    t.Field("m_ParagraphId", &ComponentChargeChat::m_ParagraphId).Field("m_IsSave", &ComponentChargeChat::m_IsSave);
}

void ComponentChargeChat::OnPointerClick(engine::PointerEventData&) { Window_Chat::ChargeStartChat(m_ParagraphId, m_IsSave); }
