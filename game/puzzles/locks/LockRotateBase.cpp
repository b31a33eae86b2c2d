/*
 * Runs a lock whose triggers are themselves the dials, turned by m_Power degrees per value.
 * TakeDials has to come before any turning, as it fills both m_Trans and m_Power; OpenInit and
 * CloseInit each call it. Taps advance the counters in m_MyKey and compare them with the key.
 */
#include "game/puzzles/locks/LockRotateBase.h"

#include "engine/ui/UiTweens.h"

ENGINE_REGISTER_TYPE(LockRotateBase, LockBase)

void LockRotateBase::Reflect(engine::TypeBuilder<LockRotateBase>& t) {
    t.Field("m_Key", &LockRotateBase::m_Key).Field("m_MaxKey", &LockRotateBase::m_MaxKey);
}

void LockRotateBase::TakeDials() {
    m_Trans.clear();
    for (const auto& trigger : m_Triggers)
        m_Trans.emplace_back(trigger ? engine::RectTransform::Of(trigger->gameObject()) : nullptr);
    // The integer step does not divide 360 for every count (7 values: -51): the dial drifts, as authored.
    m_Power = m_MaxKey >= 1 ? -360 / m_MaxKey : 0;
}

void LockRotateBase::OpenInit() {
    TakeDials();
    // With 8 values a step is -45 degrees, so key 3 turns the dial by -135 from where it stands.
    for (size_t i = 0; i < m_Key.size() && i < m_Trans.size(); ++i)
        if (engine::RectTransform* dial = m_Trans[i].get())
            dial->SetLocalRotationZ(dial->localRotationZ() + static_cast<float>(m_Power * m_Key[i]));
    LockBase::OpenInit();
}

void LockRotateBase::CloseInit() {
    m_MyKey.assign(m_Key.size(), 0);
    TakeDials();
    LockBase::CloseInit();
}

void LockRotateBase::Btn_TriggerClick(int index) {
    const size_t i = static_cast<size_t>(index);
    if (index < 0 || i >= m_MyKey.size() || m_MaxKey < 1) return;
    m_MyKey[i] = (m_MyKey[i] + 1) % m_MaxKey;
    // The turn is relative, so wrapping from the last value to 0 goes one more step the same way
    // instead of spinning back.
    if (i < m_Trans.size() && m_Trans[i])
        engine::TweenRotateZ(m_Trans[i].get(), static_cast<float>(m_Power), 0.1, engine::RotateMode::FastBeyond360)
            .SetRelative();
    if (m_MyKey == m_Key) LockOpen();
}
