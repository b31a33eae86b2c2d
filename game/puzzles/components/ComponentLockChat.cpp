/*
 * Polls a lock each frame, starts the chat when it finds the lock open, then disables itself. A
 * lock that is already open on enabling starts no chat.
 */
#include "game/puzzles/components/ComponentLockChat.h"

#include "game/windows/Window_Chat.h"

ENGINE_REGISTER_TYPE(ComponentLockChat, engine::Behaviour)

void ComponentLockChat::Reflect(engine::TypeBuilder<ComponentLockChat>& t) {
    t.Field("m_Lock", &ComponentLockChat::m_Lock).Field("m_ParagraphId", &ComponentLockChat::m_ParagraphId);
}

void ComponentLockChat::OnEnable() {
    if (LockOpend()) SetEnabled(false);
}

void ComponentLockChat::Update() {
    if (!LockOpend()) return;
    Window_Chat::ChargeStartChat(m_ParagraphId, true);
    SetEnabled(false);
}
