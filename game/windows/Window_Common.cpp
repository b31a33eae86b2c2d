#include "game/windows/Window_Common.h"

#include "game/flow/SkipManager.h"

ENGINE_REGISTER_TYPE(Window_Common, WindowBase)

void Window_Common::Reflect(engine::TypeBuilder<Window_Common>& t) {
    t.Method("Btn_Skip", &Window_Common::Btn_Skip);
}

void Window_Common::RefreshName(MissionBase*) {}

void Window_Common::ShowSkip(const std::string& SkipID, std::function<void()> SkipCallBack) {
    m_SkipCallBack = std::move(SkipCallBack);
    m_SkipNum = SkipManager::GetSkipGold(SkipID);
    m_SkipID = SkipID;
}

void Window_Common::HideSkipBtn() { m_SkipCallBack = nullptr; }

void Window_Common::Btn_Skip() {
    if (!m_SkipCallBack) return;
    auto callback = m_SkipCallBack;
    callback();
}
