#include "game/flow/SkipManager.h"

void SkipManager::Init(const std::string&) {}
