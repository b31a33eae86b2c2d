#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/locks/LockBase.h"

// Numbered pieces on a grid, each tap stepping a piece into an empty neighbouring cell.
// A cell holds a piece number from 1, 0 when empty, -1 when it is no part of the board.
class LockChessMoveBase : public LockBase {
public:
    std::vector<engine::Ref<engine::RectTransform>> m_MoveTrans;  // piece n is m_MoveTrans[n - 1]
    int m_ColCount = 2;
    engine::Vector2 m_RegionPos;  // the grid's origin
    engine::Vector2 m_Distance;   // the grid's step; rows go downwards
    std::vector<int> m_Key;       // the solved arrangement, one value per cell
    std::vector<int> m_MyKey;     // the arrangement at start, changed by play

    void OpenInit() override;
    void Btn_TriggerClick(int index) override;

    // The first empty neighbour of a cell (right, left, up, up-left, up-right, down, down-left,
    // down-right), -1 when there is none.
    static int EmptyNeighbour(const std::vector<int>& cells, int colCount, int index);

    static void Reflect(engine::TypeBuilder<LockChessMoveBase>& t);

private:
    engine::Vector2 CellPosition(int index) const;
};
