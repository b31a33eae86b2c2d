#include "game/missions/AnimationEvent.h"

#include "game/flow/GameManager.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Chat.h"

ENGINE_REGISTER_TYPE(AnimationEvent, engine::Behaviour)

void AnimationEvent::Reflect(engine::TypeBuilder<AnimationEvent>& t) {
    t.Method("Anim1", &AnimationEvent::Anim1).Method("Anim2", &AnimationEvent::Anim2);
}

namespace {
void CloseAnim() {
    if (WindowManager* windows = WindowManager::Instance()) windows->CloseWindow(WindowName::Window_Anim);
}
}  // namespace

void AnimationEvent::Anim1() {
    Window_Chat::ChargeStartChat("4", true);
    CloseAnim();
}

void AnimationEvent::Anim2() {
    CloseAnim();
    if (GameManager* game = GameManager::Instance()) game->GoTo(3, true);
}
