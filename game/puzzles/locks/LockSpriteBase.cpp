/*
 * Runs a lock whose triggers show one picture per counter value. Show puts a value on a trigger,
 * for the key in OpenInit and for the player's counter after a tap.
 */
#include "game/puzzles/locks/LockSpriteBase.h"

ENGINE_REGISTER_TYPE(LockSpriteBase, LockBase)

void LockSpriteBase::Reflect(engine::TypeBuilder<LockSpriteBase>& t) {
    t.Field("m_Key", &LockSpriteBase::m_Key)
        .Field("m_MaxKey", &LockSpriteBase::m_MaxKey)
        .Field("m_Sprites", &LockSpriteBase::m_Sprites);
}

// Values without a picture and missing triggers are passed over, leaving the old picture in place.
void LockSpriteBase::Show(size_t trigger, int value) {
    if (trigger >= m_Triggers.size() || !m_Triggers[trigger]) return;
    if (value < 0 || static_cast<size_t>(value) >= m_Sprites.size()) return;
    m_Triggers[trigger]->sprite = m_Sprites[static_cast<size_t>(value)];
}

void LockSpriteBase::OpenInit() {
    for (size_t i = 0; i < m_Key.size(); ++i) Show(i, m_Key[i]);
    LockBase::OpenInit();
}

void LockSpriteBase::CloseInit() {
    m_MyKey.assign(m_Key.size(), 0);
    LockBase::CloseInit();
}

void LockSpriteBase::Btn_TriggerClick(int index) {
    const size_t i = static_cast<size_t>(index);
    // The cycle length is the number of pictures, so a counter always names one: with 4 pictures,
    // 3 is followed by 0. With none, taps are ignored, which also avoids a modulo by zero.
    const int count = static_cast<int>(m_Sprites.size());
    if (index < 0 || i >= m_MyKey.size() || count < 1) return;
    m_MyKey[i] = (m_MyKey[i] + 1) % count;
    Show(i, m_MyKey[i]);
    if (m_MyKey == m_Key) LockOpen();
}
