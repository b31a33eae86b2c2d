/*
 * Registers the list of operations with the type system under its member name.
 */
#include "game/missions/ChapterOperationDatas.h"

ENGINE_REGISTER_RECORD(ChapterOperationDatas)

void ChapterOperationDatas::Reflect(engine::TypeBuilder<ChapterOperationDatas>& t) {
    t.Field("m_ChapterOperationDatas", &ChapterOperationDatas::m_ChapterOperationDatas);
}
