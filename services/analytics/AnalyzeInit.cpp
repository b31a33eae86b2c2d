#include "services/analytics/AnalyzeInit.h"

#include "engine/core/Player.h"

namespace {
int g_initCalls = 0;
}

void AnalyzeInit::Init() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::Player::AddStaticReset([] { g_initCalls = 0; });
    }
    ++g_initCalls;
}

int AnalyzeInit::InitCalls() { return g_initCalls; }
