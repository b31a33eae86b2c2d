/*
 * Creates the delayed-call host on first request and keeps it in a per-run slot, so later requests
 * get the same component.
 */
#include "foundation/core/DelayCallAction.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"

namespace {
engine::PerRun<engine::Ref<DelayCallAction>> g_instance;
}

DelayCallAction* DelayCallAction::Instance() {
    // A running player is needed only to create the host; one already stored is returned without
    // it.
    if (!*g_instance && !engine::Player::Current()) {
        engine::Debug::LogWarning("DelayCallAction: no running engine to create the host on. Please remove the script from your scene.");
        return nullptr;
    }
    if (!*g_instance) {
        auto* object = engine::GameObject::Create("DelayCallAction");
        engine::GameObject::DontDestroyOnLoad(object);
        *g_instance = object->AddComponent<DelayCallAction>();
    }
    return g_instance->get();
}
