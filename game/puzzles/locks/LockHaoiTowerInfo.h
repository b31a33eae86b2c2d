#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

class HanoiTowerPart;

// One column of the Hanoi tower.
struct LockHaoiTowerInfo {
    // The column's box: a vertical layout group whose first child is drawn at the top.
    engine::Ref<engine::RectTransform> m_VerticalLayout;
    std::vector<int> m_Key;  // the disc numbers the column must hold, from the bottom up
    // The discs now in the column, from the bottom up (the last is the top); the template gives the start.
    std::vector<engine::Ref<HanoiTowerPart>> m_MyKey;
    engine::Vector2 m_MinPos;  // run time: the drop zone in world coordinates
    engine::Vector2 m_MaxPos;

    static void Reflect(engine::TypeBuilder<LockHaoiTowerInfo>& t);
};
