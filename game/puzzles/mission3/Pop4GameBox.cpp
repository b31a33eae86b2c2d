/*
 * Runs a memory game in rounds, each started by a coin. Btn_SetCoin draws m_Values, flashes them
 * and lets the first text's flash hand the buttons back. Btn_TriggerClick fills m_MyKey one place
 * at a time and compares the two only after the eighth entry. m_NowIndex carries the round: 0 to 7
 * is the next place to fill, and 8 means no more input until a coin resets it.
 */
#include "game/puzzles/mission3/Pop4GameBox.h"

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameDataManager.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Bag.h"

ENGINE_REGISTER_TYPE(Pop4GameBox, LockBase)

void Pop4GameBox::Reflect(engine::TypeBuilder<Pop4GameBox>& t) {
    t.Field("m_CoinTrigger", &Pop4GameBox::m_CoinTrigger)
        .Field("m_Texts", &Pop4GameBox::m_Texts)
        .Field("m_Keys", &Pop4GameBox::m_Keys)
        .Method("Btn_SetCoin", &Pop4GameBox::Btn_SetCoin);
}

namespace {
constexpr int kLength = 8;

// Looked up at each coin tap, so a bag window that appears after Init is still found.
Window_Bag* Bag() {
    WindowManager* windows = WindowManager::Instance();
    if (!windows || !windows->HasWindow(WindowName::Window_Bag)) return nullptr;
    return windows->GetWindow<Window_Bag>(WindowName::Window_Bag);
}
}  // namespace

void Pop4GameBox::Init(const std::vector<std::string>& paramters) {
    LockBase::Init(paramters);
    // A box already solved counts its coin as used, the same as LockOpen records.
    if (GameDataManager::GetOpreationData(m_OpreationName)) GameDataManager::SaveOperationData("M4UseM4Coin");
}

void Pop4GameBox::LockOpen() {
    LockBase::LockOpen();
    GameDataManager::SaveOperationData("M4UseM4Coin");
    // Solved or skipped: a flash still running must not hand the buttons back.
    StopFlashes();
    SetTriggers(false);
}

void Pop4GameBox::SetTriggers(bool touchable) {
    for (const auto& trigger : m_Triggers)
        if (trigger) trigger->raycastTarget = touchable;
}

void Pop4GameBox::StopFlashes() {
    for (const auto& text : m_Texts)
        if (text) engine::Tweens::Kill(text.get());
}

// With the default keys 4 gives "Y", while -1 or 8 gives an empty text instead of reading past the
// list.
std::string Pop4GameBox::Symbol(int value) const {
    return value >= 0 && value < static_cast<int>(m_Keys.size()) ? m_Keys[static_cast<size_t>(value)] : "";
}

void Pop4GameBox::Btn_SetCoin() {
    Window_Bag* bag = Bag();
    // An open box takes no more coins.
    if (m_LockOpend || !bag || !bag->IsSelect("M4Coin")) return;
    GameDataManager::SaveOperationData("M4UseM4Coin");
    bag->UseItem(true);
    SetTriggers(false);
    // A flash still running from an earlier coin would hand the buttons back too early.
    StopFlashes();
    m_Values.assign(kLength, 0);
    m_MyKey.assign(kLength, 0);
    for (int& value : m_Values) value = engine::Random::Range(0, kLength);
    m_NowIndex = 0;
    engine::Ref<Pop4GameBox> self(this);
    for (size_t i = 0; i < m_Texts.size(); ++i) {
        engine::Text* text = m_Texts[i].get();
        if (!text) continue;
        text->text = Symbol(i < m_Values.size() ? m_Values[i] : -1);
        text->color = engine::Color::black();
        // Seven half-second legs, out and back in turn, take 3.5 seconds. The odd count ends on a
        // fade out, so the symbols are hidden when input begins.
        engine::Tween flash =
            engine::TweenFade(text, 0, 0.5).SetEase(engine::Ease::Linear).SetLoops(7, engine::LoopType::Yoyo);
        // One text is enough to return the buttons, as all the flashes start together with the
        // same length.
        if (i == 0)
            flash.OnComplete([self] {
                // Tested when the flash ends, since the box may have been opened or destroyed
                // meanwhile.
                if (self && !self->m_LockOpend) self->SetTriggers(true);
            });
    }
}

void Pop4GameBox::Btn_TriggerClick(int index) {
    if (m_LockOpend || index < 0 || index >= kLength || m_NowIndex < 0 || m_NowIndex >= kLength) return;
    const size_t at = static_cast<size_t>(m_NowIndex);
    m_MyKey[at] = index;
    // Every input shows, the eighth too: a solved box shows its whole sequence.
    if (at < m_Texts.size() && m_Texts[at]) {
        // A fade still running on this text would otherwise go on changing the alpha of the white
        // entry.
        engine::Tweens::Kill(m_Texts[at].get());
        m_Texts[at]->text = Symbol(index);
        m_Texts[at]->color = engine::Color::white();
    }
    if (m_NowIndex < kLength - 1) {
        ++m_NowIndex;
        return;
    }
    // Moves past the last place before the comparison, so the check at the top refuses a ninth
    // entry whatever the result.
    m_NowIndex = kLength;
    if (m_MyKey == m_Values) {
        LockOpen();
        return;
    }
    SetTriggers(false);
    for (const auto& text : m_Texts) {
        if (!text) continue;
        engine::Tweens::Kill(text.get());
        text->color = engine::Color(1, 0, 0, 0);
        // Starts transparent and makes four legs of 0.1 seconds; the even count ends transparent
        // again, so the wrong entry flashes red and disappears.
        engine::TweenFade(text.get(), 1, 0.1).SetLoops(4, engine::LoopType::Yoyo);
    }
}
