/*
 * Copies a lock's stored touch setting and colour onto its trigger image, if it has one; with the
 * defaults the image turns fully transparent and ignores touches.
 */
#include "game/missions/ChapterLock.h"

ENGINE_REGISTER_RECORD(ChapterLock)

void ChapterLock::Reflect(engine::TypeBuilder<ChapterLock>& t) {
    t.Field("m_Trigger", &ChapterLock::m_Trigger)
        .Field("m_RayCast", &ChapterLock::m_RayCast)
        .Field("m_Color", &ChapterLock::m_Color);
}

void ChapterLock::Init() {
    if (engine::Image* trigger = m_Trigger.get()) {
        trigger->raycastTarget = m_RayCast;
        trigger->color = m_Color;
    }
}
