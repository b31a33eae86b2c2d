/*
 * Keeps the player's arrangement in two lists indexed by position: m_MyOrderKey says which puppet
 * hangs there, m_MyHeightKey how long its string is. Taps change a list first and the scene after
 * it, then CheckAnswer compares both lists with the template. HangAll draws the whole arrangement
 * from the lists, for a lock found open and for one just opened.
 */
#include "game/puzzles/mission5/Pop5Puppet.h"

#include <utility>

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "foundation/core/EngineExtensions.h"

ENGINE_REGISTER_TYPE(Pop5Puppet, LockBase)

namespace {
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
}  // namespace

void Pop5Puppet::Reflect(engine::TypeBuilder<Pop5Puppet>& t) {
    t.Field("m_LineTrans", &Pop5Puppet::m_LineTrans)
        .Field("m_ToyTrans", &Pop5Puppet::m_ToyTrans)
        .Field("m_OrderKey", &Pop5Puppet::m_OrderKey)
        .Field("m_HeightKey", &Pop5Puppet::m_HeightKey)
        .Method("Btn_DownClick", &Pop5Puppet::Btn_DownClick);
}

// Goes from position to puppet through the current order: with order {2, 1, 0, 3}, position 0
// yields puppet 2. The result therefore changes as soon as the order does.
engine::RectTransform* Pop5Puppet::Toy(size_t position) const {
    if (position >= m_MyOrderKey.size()) return nullptr;
    const int puppet = m_MyOrderKey[position];
    if (puppet < 0 || static_cast<size_t>(puppet) >= m_ToyTrans.size()) return nullptr;
    return m_ToyTrans[static_cast<size_t>(puppet)].get();
}

// The selected puppet is greyed and outlined by its "Selected" child; grey alone reads as a shadow.
void Pop5Puppet::MarkSelected(size_t position, bool selected) const {
    engine::RectTransform* toy = Toy(position);
    if (!toy) return;
    if (auto* image = toy->GetComponent<engine::Image>()) image->color = selected ? kGrey : kWhite;
    if (engine::GameObject* mark = EngineExtensions::FindChild_ByName(toy->gameObject(), "Selected"))
        mark->SetActive(selected);
}

void Pop5Puppet::OpenInit() {
    LockBase::OpenInit();
    // A template of another length is not copied, so the lists keep the size the positions rely
    // on.
    if (m_OrderKey.size() == m_MyOrderKey.size()) m_MyOrderKey = m_OrderKey;
    if (m_HeightKey.size() == m_MyHeightKey.size()) m_MyHeightKey = m_HeightKey;
    HangAll();
}

// Solved or skipped, the stage shows the solved arrangement, nothing left selected.
void Pop5Puppet::LockOpen() {
    LockBase::LockOpen();
    // Has to come before the order is replaced, or the mark would be taken off whichever puppet
    // the solved order puts at that position.
    if (m_NowSelectChacater >= 0) MarkSelected(static_cast<size_t>(m_NowSelectChacater), false);
    m_NowSelectChacater = -1;
    if (m_OrderKey.size() == m_MyOrderKey.size()) m_MyOrderKey = m_OrderKey;
    if (m_HeightKey.size() == m_MyHeightKey.size()) m_MyHeightKey = m_HeightKey;
    // The last tap may have left a string still changing length; stopping it lets the lengths set
    // by HangAll stand.
    for (const auto& line : m_LineTrans)
        if (line) engine::Tweens::Kill(line.get());
    HangAll();
}

void Pop5Puppet::HangAll() {
    for (size_t p = 0; p < m_LineTrans.size() && p < m_MyHeightKey.size(); ++p) {
        engine::RectTransform* line = m_LineTrans[p].get();
        if (!line) continue;
        // Each height step is 50 units: 3 gives a string of 150, 0 one of no length.
        line->SetSizeDelta({2, 50.f * static_cast<float>(m_MyHeightKey[p])});
        if (engine::RectTransform* toy = Toy(p)) toy->SetParent(line, false);
    }
}

void Pop5Puppet::Btn_TriggerClick(int index) {
    if (m_LockOpend) return;
    if (index < 0 || static_cast<size_t>(index) >= m_MyOrderKey.size()) return;
    const size_t p = static_cast<size_t>(index);
    if (m_NowSelectChacater < 0) {
        MarkSelected(p, true);
        m_NowSelectChacater = index;
        return;
    }
    const size_t s = static_cast<size_t>(m_NowSelectChacater);
    // From {0, 1, 2, 3}, taps on positions 0 and 2 give {2, 1, 0, 3}. A second tap on the same
    // position swaps it with itself and so only deselects.
    std::swap(m_MyOrderKey[p], m_MyOrderKey[s]);
    for (size_t at : {p, s}) {
        engine::RectTransform* toy = Toy(at);
        engine::RectTransform* line = at < m_LineTrans.size() ? m_LineTrans[at].get() : nullptr;
        if (toy && line) toy->SetParent(line, false);
    }
    // The puppet selected at s now hangs at p, so the mark is removed there.
    MarkSelected(p, false);
    m_NowSelectChacater = -1;
    CheckAnswer();
}

void Pop5Puppet::Btn_DownClick(int index) {
    if (m_LockOpend) return;
    if (index < 0 || static_cast<size_t>(index) >= m_MyHeightKey.size()) return;
    const size_t p = static_cast<size_t>(index);
    // Cycles through 0 to 3: a string at 3 goes back to 0.
    m_MyHeightKey[p] = (m_MyHeightKey[p] + 1) % 4;
    if (p < m_LineTrans.size() && m_LineTrans[p])
        engine::TweenSizeDelta(m_LineTrans[p].get(), {2, 50.f * static_cast<float>(m_MyHeightKey[p])}, 0.1);
    CheckAnswer();
}

// List equality includes the size, so a template of the wrong length never matches.
void Pop5Puppet::CheckAnswer() {
    if (m_MyOrderKey == m_OrderKey && m_MyHeightKey == m_HeightKey) LockOpen();
}
