/*
 * Passes a file-local per-run reference and the component's name to GameManagerComponent, whose
 * answer is the shared CoroutineManager.
 */
#include "foundation/core/CoroutineManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "game/flow/GameManager.h"

namespace {
engine::PerRun<engine::Ref<CoroutineManager>> m_Instance;
}

CoroutineManager* CoroutineManager::Instance() { return GameManagerComponent(m_Instance, "CoroutineManager"); }
