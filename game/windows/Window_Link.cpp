/*
 * Opens the links window through WindowManager and answers its link button with the click sound
 * and AppConst::OpenLike. OpenWindow is static, so callers need no instance.
 */
#include "game/windows/Window_Link.h"

#include "game/flow/AppConst.h"
#include "game/flow/SoundManager.h"
#include "game/ui/WindowManager.h"

ENGINE_REGISTER_TYPE(Window_Link, WindowBase)

void Window_Link::Reflect(engine::TypeBuilder<Window_Link>& t) {
    t.Method("Btn_Link", &Window_Link::Btn_Link)
        .Method("Btn_TapTap", &Window_Link::Btn_TapTap)
        .Method("Btn_Weibo", &Window_Link::Btn_Weibo);
}

void Window_Link::OpenWindow() { WindowManager::Instance()->OpenWindow(WindowName::Window_Link); }

void Window_Link::Btn_Link() {
    SoundManager::PlayButton();
    AppConst::OpenLike();
}
