#include "game/flow/SkipManager.h"

void SkipManager::Init(const std::string&) {}

int SkipManager::GetSkipGold(const std::string&) { return -1; }
