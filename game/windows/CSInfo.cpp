/*
 * Registers the rule record and binds its fields by name, so the names here must match the
 * layout's keys.
 */
#include "game/windows/CSInfo.h"

ENGINE_REGISTER_RECORD(CSInfo)

void CSInfo::Reflect(engine::TypeBuilder<CSInfo>& t) {
    t.Field("m_Part1Name", &CSInfo::m_Part1Name)
        .Field("m_Part2Name", &CSInfo::m_Part2Name)
        .Field("m_Destroy1", &CSInfo::m_Destroy1)
        .Field("m_Destroy2", &CSInfo::m_Destroy2)
        .Field("m_CombiName", &CSInfo::m_CombiName);
}
