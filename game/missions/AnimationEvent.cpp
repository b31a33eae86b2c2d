/*
 * Turns named animation events into the end of a cut-scene. Each handler passes the shared Once
 * gate, then starts a chat, changes chapter or leads to the ending. The first four close the
 * cut-scene window themselves, while Anim5 leaves it open until Ending has covered the screen.
 * Ending is static, so it can be handed over as a chat callback without an instance.
 */
#include "game/missions/AnimationEvent.h"

#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/ui/Extension.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_Start.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Chat.h"

ENGINE_REGISTER_TYPE(AnimationEvent, engine::Behaviour)

void AnimationEvent::Reflect(engine::TypeBuilder<AnimationEvent>& t) {
    t.Method("Anim1", &AnimationEvent::Anim1)
        .Method("Anim2", &AnimationEvent::Anim2)
        .Method("Anim3", &AnimationEvent::Anim3)
        .Method("Anim4", &AnimationEvent::Anim4)
        .Method("Anim5", &AnimationEvent::Anim5);
}

namespace {
void CloseAnim() {
    if (WindowManager* windows = WindowManager::Instance()) windows->CloseWindow(WindowName::Window_Anim);
}
}  // namespace

void AnimationEvent::Anim1() {
    if (!Once()) return;
    Window_Chat::ChargeStartChat("4", true);
    CloseAnim();
}

void AnimationEvent::Anim2() {
    if (!Once()) return;
    CloseAnim();
    if (GameManager* game = GameManager::Instance()) game->GoTo(3, true);
}

void AnimationEvent::Anim3() {
    if (!Once()) return;
    Window_Chat::ChargeStartChat("10", true);
    CloseAnim();
}

void AnimationEvent::Anim4() {
    if (!Once()) return;
    Window_Chat::ChargeStartChat("14", true);
    CloseAnim();
}

void AnimationEvent::Anim5() {
    if (!Once()) return;
    // Without its chat the ending must still come, or the game would stop on the cut-scene.
    if (Window_Chat::ChargeStartChat("18", false))
        Window_Chat::SetFinishCallBack(&AnimationEvent::Ending);
    else
        Ending();
}

bool AnimationEvent::Once() {
    // The five handlers share this flag and nothing here resets it, so the first event on an
    // instance wins and a later one, even of another name, returns at once.
    if (m_Fired) return false;
    m_Fired = true;
    return true;
}

void AnimationEvent::Ending() {
    UIRoot* root = UIRoot::Instance->get();
    engine::Image* cover = root ? root->m_LoadingBg.get() : nullptr;
    // Captures nothing and looks the singletons up again, because it may run half a second later,
    // when the cover has hidden the screen and the windows can change unseen.
    auto back = [] {
        CloseAnim();
        if (GameManager* game = GameManager::Instance()) game->BackToStart();
        if (UIRoot* r = UIRoot::Instance->get(); r && r->m_LoadingBg) Extension::InVisiable(r->m_LoadingBg.get());
        WindowManager* windows = WindowManager::Instance();
        if (windows && windows->HasWindow(WindowName::Window_Start))
            if (auto* title = windows->GetWindow<Window_Start>(WindowName::Window_Start)) {
                title->Btn_CloseMissionPanel();
                title->Btn_Like();
            }
    };
    // Without a cover there is nothing to fade, so the return to the title happens at once.
    if (!cover) {
        back();
        return;
    }
    engine::TweenFade(cover, 1, 0.5).OnComplete(back);
}
