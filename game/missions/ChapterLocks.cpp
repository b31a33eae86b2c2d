/*
 * Registers the lock list with the type system under its member name.
 */
#include "game/missions/ChapterLocks.h"

ENGINE_REGISTER_RECORD(ChapterLocks)

void ChapterLocks::Reflect(engine::TypeBuilder<ChapterLocks>& t) { t.Field("m_Locks", &ChapterLocks::m_Locks); }
