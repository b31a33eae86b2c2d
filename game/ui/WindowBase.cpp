/*
 * Shows and hides a window by switching its object on and off, so a closed window still exists and
 * can be opened again.
 */
#include "game/ui/WindowBase.h"

#include "game/flow/SoundManager.h"

ENGINE_REGISTER_TYPE(WindowBase, engine::Behaviour)

void WindowBase::Reflect(engine::TypeBuilder<WindowBase>& t) {
    t.Field("m_Depth", &WindowBase::m_Depth).Method("Btn_CloseWindow", &WindowBase::Btn_CloseWindow);
}

void WindowBase::Init(WindowName Name) { m_WindowName = Name; }

void WindowBase::Open() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    gameObject()->SetAsLastSibling();
}

void WindowBase::Close() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void WindowBase::Btn_CloseWindow() {
    SoundManager::PlayButton();
    // Close is virtual, so the button also runs a derived window's own closing.
    Close();
}
