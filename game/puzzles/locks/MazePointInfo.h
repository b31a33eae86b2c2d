#pragma once
#include <vector>

#include "engine/template/TypeRegistry.h"

// One maze cell: whether the token may leave it up, down, left, right (the direction buttons' order).
struct MazePointInfo {
    std::vector<bool> m_CanMove = std::vector<bool>(4, false);

    static void Reflect(engine::TypeBuilder<MazePointInfo>& t);
};
