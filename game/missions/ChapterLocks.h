#pragma once
#include <vector>

#include "engine/template/TypeRegistry.h"
#include "game/missions/ChapterLock.h"

// The scene triggers of one chapter step.
struct ChapterLocks {
    std::vector<ChapterLock> m_Locks;

    static void Reflect(engine::TypeBuilder<ChapterLocks>& t);
};
