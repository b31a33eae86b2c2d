#include "game/flow/TipManager.h"

void TipManager::Init(const std::string&, const std::string&) {}

void TipManager::ClearData() {}
