/*
 * Runs a lock of counters shown as numbers. CloseInit zeroes the counters, taps advance them, and
 * OpenInit writes the key into the texts.
 */
#include "game/puzzles/locks/LockTextBase.h"

#include <string>

ENGINE_REGISTER_TYPE(LockTextBase, LockBase)

void LockTextBase::Reflect(engine::TypeBuilder<LockTextBase>& t) {
    t.Field("m_Key", &LockTextBase::m_Key)
        .Field("m_MaxKey", &LockTextBase::m_MaxKey)
        .Field("m_Texts", &LockTextBase::m_Texts);
}

void LockTextBase::Show(size_t text, int value) {
    if (text < m_Texts.size() && m_Texts[text]) m_Texts[text]->text = std::to_string(value);
}

void LockTextBase::OpenInit() {
    for (size_t i = 0; i < m_Key.size(); ++i) Show(i, m_Key[i]);
    LockBase::OpenInit();
}

void LockTextBase::CloseInit() {
    m_MyKey.assign(m_Key.size(), 0);
    LockBase::CloseInit();
}

void LockTextBase::Btn_TriggerClick(int index) {
    const size_t i = static_cast<size_t>(index);
    if (index < 0 || i >= m_MyKey.size() || m_MaxKey < 1) return;
    // With m_MaxKey 10 the values run from 0 to 9, and 9 is followed by 0.
    m_MyKey[i] = (m_MyKey[i] + 1) % m_MaxKey;
    Show(i, m_MyKey[i]);
    if (m_MyKey == m_Key) LockOpen();
}
