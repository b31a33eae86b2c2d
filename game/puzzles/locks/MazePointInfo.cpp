/*
 * Registers the maze cell record and its exit flags for reflection.
 */
#include "game/puzzles/locks/MazePointInfo.h"

ENGINE_REGISTER_RECORD(MazePointInfo)

void MazePointInfo::Reflect(engine::TypeBuilder<MazePointInfo>& t) { t.Field("m_CanMove", &MazePointInfo::m_CanMove); }
