/*
 * Runs a lock in which two taps exchange two digits. The first tap stores its trigger in
 * m_NowSelect, the second swaps and clears it, and the digits are then joined and looked up among
 * the accepted answers.
 */
#include "game/puzzles/locks/LockSwapBase.h"

#include <algorithm>
#include <utility>

#include "game/ui/Extension.h"

ENGINE_REGISTER_TYPE(LockSwapBase, LockBase)

namespace {
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
}  // namespace

void LockSwapBase::Reflect(engine::TypeBuilder<LockSwapBase>& t) {
    t.Field("m_Texts", &LockSwapBase::m_Texts).Field("m_MyKey", &LockSwapBase::m_MyKey).Field("m_Keys", &LockSwapBase::m_Keys);
}

void LockSwapBase::OpenInit() {
    LockBase::OpenInit();
    for (const auto& text : m_Texts) Extension::InVisiable(text.get());
}

void LockSwapBase::LockOpen() {
    // The guard keeps the texts from being hidden again on a repeated call.
    if (m_LockOpend) return;
    LockBase::LockOpen();
    for (const auto& text : m_Texts) Extension::Hide(text.get());
}

void LockSwapBase::Btn_TriggerClick(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_MyKey.size()) return;
    const size_t i = static_cast<size_t>(index);
    auto color = [this](size_t t, engine::Color c) {
        if (t < m_Triggers.size() && m_Triggers[t]) m_Triggers[t]->color = c;
    };
    auto show = [this](size_t t) {
        if (t < m_Texts.size() && m_Texts[t]) m_Texts[t]->text = std::to_string(m_MyKey[t]);
    };
    if (m_NowSelect < 0) {
        m_NowSelect = index;
        color(i, kGrey);
        return;
    }
    const size_t s = static_cast<size_t>(m_NowSelect);
    // Tapping the selected trigger again swaps it with itself, which just deselects it.
    std::swap(m_MyKey[s], m_MyKey[i]);
    show(s);
    show(i);
    // Only the first trigger was greyed, so only that one is turned back.
    color(s, kWhite);
    m_NowSelect = -1;
    // The digits {3, 1, 2} are joined in trigger order to \"312\", which has to match an answer in
    // full.
    std::string answer;
    for (int digit : m_MyKey) answer += std::to_string(digit);
    if (std::find(m_Keys.begin(), m_Keys.end(), answer) != m_Keys.end()) LockOpen();
}
