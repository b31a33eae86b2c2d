/*
 * Offers a skip for a closed lock through the common window. When the needed flag is not yet set
 * on enabling, m_Waiting makes Update poll for it and offer later. Accepting the offer runs a
 * callback that opens the lock.
 */
#include "game/puzzles/components/ComponentSkip.h"

#include "game/flow/GameDataManager.h"
#include "game/flow/SkipManager.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Common.h"

ENGINE_REGISTER_TYPE(ComponentSkip, engine::Behaviour)

void ComponentSkip::Reflect(engine::TypeBuilder<ComponentSkip>& t) {
    t.Field("m_Lock", &ComponentSkip::m_Lock)
        .Field("m_NeedPreOperation", &ComponentSkip::m_NeedPreOperation)
        .Field("SkipID", &ComponentSkip::SkipID);
}

namespace {
Window_Common* Common() {
    WindowManager* windows = WindowManager::Instance();
    if (!windows || !windows->HasWindow(WindowName::Window_Common)) return nullptr;
    return windows->GetWindow<Window_Common>(WindowName::Window_Common);
}
}  // namespace

int ComponentSkip::SkipPrice() const { return SkipManager::GetSkipGold(SkipID); }

bool ComponentSkip::PreOperationDone() const {
    return m_NeedPreOperation.empty() || GameDataManager::GetOpreationData(m_NeedPreOperation);
}

void ComponentSkip::OnEnable() {
    m_Waiting = false;
    if (!PreOperationDone()) {
        m_Waiting = true;
        return;
    }
    if (LockOpend()) {
        SetEnabled(false);
        return;
    }
    OfferSkip();
}

void ComponentSkip::Update() {
    if (!m_Waiting || !PreOperationDone()) return;
    // Cleared before the offer, so Update makes it at most once per enabling.
    m_Waiting = false;
    // The lock may have been opened during the wait, so it is checked again.
    if (!LockOpend()) OfferSkip();
}

void ComponentSkip::OnDisable() {
    m_Waiting = false;
    // No offer is made while the flag is unset, so there is no button to hide.
    if (LockOpend() || !PreOperationDone()) return;
    if (Window_Common* common = Common()) common->HideSkipBtn();
}

void ComponentSkip::OfferSkip() {
    // No row (-1) is no offer; a price of 0 is a free one.
    if (SkipPrice() < 0) return;
    Window_Common* common = Common();
    if (!common) return;
    engine::Ref<LockBase> lock = m_Lock;
    // The callback runs later, so it holds the lock instead of this component and tests it again
    // before use.
    common->ShowSkip(SkipID, [lock] {
        if (lock) lock->LockOpen();
    });
}
