#include "game/missions/MissionManager.h"

#include "engine/core/Player.h"
#include "game/flow/GameManager.h"

namespace {
engine::Ref<MissionManager> g_instance;
}

MissionManager* MissionManager::Instance() { return GameManagerComponent(g_instance); }

void MissionManager::OpenMission(int MissionIndex) {
    if (m_MissionNow >= 0) CloseMissionNow();
    m_MissionNow = MissionIndex;
}
