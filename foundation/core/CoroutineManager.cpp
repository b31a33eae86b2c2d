#include "foundation/core/CoroutineManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "game/flow/GameManager.h"

namespace {
engine::PerRun<engine::Ref<CoroutineManager>> m_Instance;
}

CoroutineManager* CoroutineManager::Instance() {
    if (*m_Instance || !engine::Player::Current()) return m_Instance->get();
    engine::GameObject* host = nullptr;
    if (GameManager* manager = GameManager::Instance()) {
        host = manager->gameObject();
    } else {
        engine::Debug::LogError("CoroutineManager used before the GameManager exists");
        host = engine::GameObject::Create("CoroutineManager");
        engine::GameObject::DontDestroyOnLoad(host);
    }
    *m_Instance = host->AddComponent<CoroutineManager>();
    return m_Instance->get();
}
