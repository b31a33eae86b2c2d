/*
 * Plays a cut-scene by instantiating its template under this window and starting its animations.
 * Window_Common is closed for the duration, and Close brings it back after the cut-scene has been
 * destroyed.
 */
#include "game/windows/Window_Anim.h"

#include "engine/anim/Animation.h"
#include "engine/core/Debug.h"
#include "engine/template/Template.h"
#include "engine/ui/Transform.h"
#include "foundation/assets/AssetBundleManager.h"
#include "game/ui/WindowManager.h"

ENGINE_REGISTER_TYPE(Window_Anim, WindowBase)

void Window_Anim::OpenAnim(const std::string& AnimName) {
    auto prefab = AssetBundleManager::Instance()->LoadAsset<engine::Template>(AssetBundleNames::prefabs, AnimName);
    // Leaves before Window_Common is closed, so a missing template does not take the normal screen
    // away.
    if (!prefab) {
        engine::Debug::LogError("cut-scene " + AnimName + " is missing from prefabs");
        return;
    }
    engine::GameObject* anim = prefab->Instantiate();
    engine::Transform* t = engine::Transform::Of(anim);
    if (t) {
        t->SetParent(engine::Transform::Of(gameObject()), true);
        // Set after the parenting, so the cut-scene ends at scale 1 relative to the window
        // whatever the reparenting did to it.
        t->SetLocalScale({1, 1, 1});
    } else {
        anim->SetParent(gameObject());
    }
    for (engine::Animation* animation : anim->GetComponentsInChildren<engine::Animation>()) animation->Play();
    WindowManager::Instance()->CloseWindow(WindowName::Window_Common);
}

void Window_Anim::Close() {
    // Walks a copy of the child list, because destroying children may change the list being
    // walked.
    for (engine::GameObject* child : std::vector<engine::GameObject*>(gameObject()->children()))
        engine::GameObject::Destroy(child);
    WindowManager::Instance()->OpenWindow(WindowName::Window_Common);
    WindowBase::Close();
}
