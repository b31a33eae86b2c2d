/*
 * Runs a lock of sliding strips, where a value is shown by a strip's height, m_ItemSpace per
 * value. A tap changes the counter at once and the picture later, so opening is put off to the end
 * of the slide that solved it. OpenInit and OpenAfterSlide share ShowKey to put the strips on the
 * key.
 */
#include "game/puzzles/locks/LockSliderText.h"

#include "engine/ui/UiTweens.h"

ENGINE_REGISTER_TYPE(LockSliderText, LockBase)

void LockSliderText::Reflect(engine::TypeBuilder<LockSliderText>& t) {
    t.Field("m_Key", &LockSliderText::m_Key)
        .Field("m_MaxKey", &LockSliderText::m_MaxKey)
        .Field("m_ContentTrans", &LockSliderText::m_ContentTrans)
        .Field("m_ItemSpace", &LockSliderText::m_ItemSpace);
}

void LockSliderText::ShowKey() {
    for (size_t i = 0; i < m_Key.size() && i < m_ContentTrans.size(); ++i) {
        engine::RectTransform* strip = m_ContentTrans[i].get();
        if (!strip) continue;
        // A running slide is finished first, or it would carry the strip away from the key again.
        // Only y is set: a spacing of 40 and key 3 give 120.
        engine::Tweens::Complete(strip);
        strip->SetAnchoredPosition({strip->anchoredPosition().x, m_ItemSpace * static_cast<float>(m_Key[i])});
    }
}

void LockSliderText::OpenInit() {
    ShowKey();
    LockBase::OpenInit();
}

void LockSliderText::CloseInit() {
    m_MyKey.assign(m_Key.size(), 0);
    LockBase::CloseInit();
}

void LockSliderText::OpenAfterSlide() {
    // More than one solving slide can end here, and the lock must open once.
    if (m_LockOpend) return;
    // Taps made while the completing slide ran may have turned a strip off the key: the open lock
    // shows the solved digits all the same.
    LockOpen();
    ShowKey();
}

void LockSliderText::Btn_TriggerClick(int index) {
    const size_t i = static_cast<size_t>(index);
    if (index < 0 || i >= m_MyKey.size() || m_MaxKey < 1) return;
    m_MyKey[i] = (m_MyKey[i] + 1) % m_MaxKey;
    const bool solved = m_MyKey == m_Key;  // decided now, opened when this slide ends
    engine::RectTransform* strip = i < m_ContentTrans.size() ? m_ContentTrans[i].get() : nullptr;
    // With no strip there is no slide to wait for, so the lock opens straight away.
    if (!strip) {
        if (solved) OpenAfterSlide();
        return;
    }
    // The target depends on the counter alone, so with 10 values the strip slides from 9 all the
    // way back to 0.
    engine::Tween slide = engine::TweenAnchorPosY(strip, m_ItemSpace * static_cast<float>(m_MyKey[i]), 0.1);
    if (solved) {
        engine::Ref<LockSliderText> self(this);
        slide.OnComplete([self] {
            if (self) self->OpenAfterSlide();
        });
    }
}
