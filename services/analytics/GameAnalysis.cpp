#include "services/analytics/GameAnalysis.h"

#include "engine/core/Debug.h"

void GameAnalysis::FirstFreeGold() { engine::Debug::Log("analytics event (not sent): 新玩家送金币"); }
