#include "game/flow/GameManager.h"

#include "engine/core/Player.h"

namespace {
engine::Ref<GameManager> g_instance;
}

GameManager* GameManager::Instance() { return g_instance.get(); }

void GameManager::Awake() {
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        engine::Player::AddStaticReset([] { g_instance.reset(); });
    }
    g_instance = this;
}
