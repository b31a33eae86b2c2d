#include "game/missions/MissionManager.h"

#include "engine/core/Player.h"
#include "game/flow/GameManager.h"

namespace {
engine::Ref<MissionManager> g_instance;
}

MissionManager* MissionManager::Instance() {
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        engine::Player::AddStaticReset([] { g_instance.reset(); });
    }
    if (g_instance || !engine::Player::Current()) return g_instance.get();
    GameManager* manager = GameManager::Instance();
    if (!manager) return nullptr;
    g_instance = manager->gameObject()->GetComponent<MissionManager>();
    if (!g_instance) g_instance = manager->gameObject()->AddComponent<MissionManager>();
    return g_instance.get();
}

void MissionManager::OpenMission(int MissionIndex) {
    if (m_MissionNow >= 0) CloseMissionNow();
    m_MissionNow = MissionIndex;
}
