/*
 * Moves a tapped piece into the first empty cell around it and opens the lock once the board
 * equals the key. m_MyKey holds the state of play, one value per cell in row order, and the boxes
 * in m_MoveTrans follow it on screen. A tap gets its target from EmptyNeighbour and the screen
 * position from CellPosition, then exchanges the two cell values and compares. A lock found open
 * is laid out from m_Key instead.
 */
#include "game/puzzles/locks/LockChessMoveBase.h"

#include "engine/ui/UiTweens.h"

ENGINE_REGISTER_TYPE(LockChessMoveBase, LockBase)

void LockChessMoveBase::Reflect(engine::TypeBuilder<LockChessMoveBase>& t) {
    t.Field("m_MoveTrans", &LockChessMoveBase::m_MoveTrans)
        .Field("m_ColCount", &LockChessMoveBase::m_ColCount)
        .Field("m_RegionPos", &LockChessMoveBase::m_RegionPos)
        .Field("m_Distance", &LockChessMoveBase::m_Distance)
        .Field("m_Key", &LockChessMoveBase::m_Key)
        .Field("m_MyKey", &LockChessMoveBase::m_MyKey);
}

engine::Vector2 LockChessMoveBase::CellPosition(int index) const {
    // With 3 columns, index 5 is column 2 of row 1: two steps along x and one step down from the
    // origin. m_ColCount must be at least 1, which both callers ensure before they get here.
    const int col = index % m_ColCount, row = index / m_ColCount;
    return m_RegionPos + engine::Vector2{m_Distance.x * static_cast<float>(col), -m_Distance.y * static_cast<float>(row)};
}

int LockChessMoveBase::EmptyNeighbour(const std::vector<int>& cells, int colCount, int index) {
    const int count = static_cast<int>(cells.size());
    if (colCount < 1 || index < 0 || index >= count) return -1;
    const int col = index % colCount;
    // The column flags stop a sideways step from wrapping: with 3 columns, index 2 plus 1 is 3, a
    // valid cell but the first of the next row.
    const bool firstCol = col == 0, lastCol = col == colCount - 1;
    const bool top = index - colCount < 0, bottom = index + colCount >= count;
    struct Step {
        int offset;
        bool skip;
    };
    // When several neighbours are empty the first in this order wins, so reordering the table
    // changes how pieces move.
    const Step order[] = {
        {1, lastCol},                            // right
        {-1, firstCol},                          // left
        {-colCount, top},                        // up
        {-colCount - 1, top || firstCol},        // up-left
        {-colCount + 1, top || lastCol},         // up-right
        {colCount, bottom},                      // down
        {colCount - 1, bottom || firstCol},      // down-left
        {colCount + 1, bottom || lastCol},       // down-right
    };
    for (const Step& step : order) {
        const int target = index + step.offset;
        // The bounds test also covers a last row shorter than the others.
        if (!step.skip && target >= 0 && target < count && cells[static_cast<size_t>(target)] == 0) return target;
    }
    return -1;
}

void LockChessMoveBase::Btn_TriggerClick(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_MyKey.size()) return;
    const int piece = m_MyKey[static_cast<size_t>(index)];
    if (piece == 0 || piece == -1) return;
    const int target = EmptyNeighbour(m_MyKey, m_ColCount, index);
    if (target < 0) return;
    // Piece numbers start at 1, hence the minus one. A number without a box still moves in
    // m_MyKey, with nothing to tween.
    if (piece > 0 && static_cast<size_t>(piece) <= m_MoveTrans.size() && m_MoveTrans[static_cast<size_t>(piece - 1)])
        engine::TweenAnchorPos(m_MoveTrans[static_cast<size_t>(piece - 1)].get(), CellPosition(target), 0.1);
    // The board changes at once, so a tap during the tween already works on the new arrangement.
    m_MyKey[static_cast<size_t>(target)] = piece;
    m_MyKey[static_cast<size_t>(index)] = 0;
    if (m_MyKey == m_Key) LockOpen();
}

void LockChessMoveBase::OpenInit() {
    LockBase::OpenInit();
    if (m_ColCount < 1) return;
    // The k-th piece cell of the key takes the k-th box, whatever its piece number; this matches
    // the pieces only when their numbers ascend with the cells.
    size_t box = 0;
    for (size_t j = 0; j < m_Key.size() && box < m_MoveTrans.size(); ++j) {
        if (m_Key[j] == 0 || m_Key[j] == -1) continue;
        if (engine::RectTransform* piece = m_MoveTrans[box].get())
            piece->SetAnchoredPosition(CellPosition(static_cast<int>(j)));
        ++box;
    }
}
