/*
 * Draws a board of picture tiles and clears them in matching pairs. m_Keys holds the picture id of
 * each tile and -1 once it is gone, while m_NowSelect remembers the first tap between two calls.
 * Each cleared pair is followed by a test for an empty board, which opens the lock.
 */
#include "game/puzzles/mission3/Pop4LLK.h"

#include <numeric>

#include "game/ui/Extension.h"

ENGINE_REGISTER_TYPE(Pop4LLK, LockBase)

void Pop4LLK::Reflect(engine::TypeBuilder<Pop4LLK>& t) {
    t.Field("m_LLKSprites", &Pop4LLK::m_LLKSprites).Field("m_Keys", &Pop4LLK::m_Keys);
}

void Pop4LLK::CloseInit() {
    LockBase::CloseInit();
    m_NowSelect = -1;
    for (size_t i = 0; i < m_Triggers.size() && i < m_Keys.size(); ++i) {
        const int id = m_Keys[i];
        if (m_Triggers[i] && id >= 0 && id < static_cast<int>(m_LLKSprites.size()))
            m_Triggers[i]->sprite = m_LLKSprites[static_cast<size_t>(id)];
    }
}

void Pop4LLK::Tint(int tile, float grey) {
    if (tile < 0 || tile >= static_cast<int>(m_Triggers.size())) return;
    if (engine::Image* image = m_Triggers[static_cast<size_t>(tile)].get()) {
        image->color.r = grey;
        image->color.g = grey;
        image->color.b = grey;
    }
}

void Pop4LLK::Btn_TriggerClick(int index) {
    const int tiles = static_cast<int>(std::min(m_Keys.size(), m_Triggers.size()));
    // A cleared tile has key -1, so a tap on it is ignored here and can never pair with another
    // cleared tile.
    if (m_LockOpend || index < 0 || index >= tiles || m_Keys[static_cast<size_t>(index)] < 0) return;
    if (m_NowSelect < 0 || m_NowSelect >= tiles) {
        m_NowSelect = index;
        Tint(index, 0.5f);
        return;
    }
    if (index == m_NowSelect) {
        Tint(index, 1);
        m_NowSelect = -1;
        return;
    }
    // A different picture moves the selection to the new tile, so the player need not deselect
    // first.
    if (m_Keys[static_cast<size_t>(index)] != m_Keys[static_cast<size_t>(m_NowSelect)]) {
        Tint(m_NowSelect, 1);
        m_NowSelect = index;
        Tint(index, 0.5f);
        return;
    }
    for (int tile : {m_NowSelect, index}) {
        Tint(tile, 1);
        Extension::Hide(m_Triggers[static_cast<size_t>(tile)].get(), false);
        m_Keys[static_cast<size_t>(tile)] = -1;
    }
    m_NowSelect = -1;
    // Ids are never negative, so seventy keys sum to -70 only when every one is -1.
    if (std::accumulate(m_Keys.begin(), m_Keys.end(), 0) == -kTiles) LockOpen();
}
