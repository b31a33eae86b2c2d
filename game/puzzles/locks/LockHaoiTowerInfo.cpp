/*
 * Registers a column's box, key and start stack as template fields; the drop zone is left out, as
 * the lock computes it.
 */
#include "game/puzzles/locks/LockHaoiTowerInfo.h"

#include "game/puzzles/locks/HanoiTowerPart.h"

ENGINE_REGISTER_RECORD(LockHaoiTowerInfo)

void LockHaoiTowerInfo::Reflect(engine::TypeBuilder<LockHaoiTowerInfo>& t) {
    t.Field("m_VerticalLayout", &LockHaoiTowerInfo::m_VerticalLayout).Field("m_Key", &LockHaoiTowerInfo::m_Key)
        .Field("m_MyKey", &LockHaoiTowerInfo::m_MyKey);
}
