/*
 * Plays out the trap in the mouse hole: setting it uses up the bag item, the mouse comes unseen,
 * and the key then takes the bait's place. LeaveKey makes that swap, called either by Close or by
 * WaitForMouse after its delay. Btn_GetKey ends the chain, and the two saved flags let Init
 * restore whichever stage was reached.
 */
#include "game/puzzles/mission1/Pop1MouseHole.h"

#include "engine/core/Debug.h"
#include "game/flow/GameDataManager.h"
#include "game/ui/Extension.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Bag.h"
#include "game/windows/Window_Chat.h"

ENGINE_REGISTER_TYPE(Pop1MouseHole, PopBase)

void Pop1MouseHole::Reflect(engine::TypeBuilder<Pop1MouseHole>& t) {
    t.Field("m_SetTrigger", &Pop1MouseHole::m_SetTrigger)
        .Field("m_SetMouseTripImage", &Pop1MouseHole::m_SetMouseTripImage)
        .Field("m_BrandImage", &Pop1MouseHole::m_BrandImage)
        .Field("m_KeyImage", &Pop1MouseHole::m_KeyImage)
        .Method("Btn_SetMouseTrip", &Pop1MouseHole::Btn_SetMouseTrip)
        .Method("Btn_GetKey", &Pop1MouseHole::Btn_GetKey);
}

namespace {
Window_Bag* Bag() {
    WindowManager* windows = WindowManager::Instance();
    if (!windows || !windows->HasWindow(WindowName::Window_Bag)) return nullptr;
    return windows->GetWindow<Window_Bag>(WindowName::Window_Bag);
}
}  // namespace

void Pop1MouseHole::Init(const std::vector<std::string>& paramters) {
    PopBase::Init(paramters);
    m_SetMouseTrip = GameDataManager::GetOpreationData("SetM1MouseTrap");
    m_GetKey = GameDataManager::GetOpreationData("GetM1Key");
    if (!m_SetMouseTrip) return;
    if (m_SetMouseTripImage) Extension::Visiable(m_SetMouseTripImage.get());
    // A set trap takes no more taps, whether or not the key was taken.
    if (m_SetTrigger) m_SetTrigger->raycastTarget = false;
    if (m_GetKey) return;
    // With the trap set and the key not taken, reopening shows the key at once, even if the swap
    // had not happened before the state was saved.
    if (m_KeyImage) Extension::Visiable(m_KeyImage.get(), true);
    if (m_BrandImage) Extension::InVisiable(m_BrandImage.get(), false);
}

void Pop1MouseHole::Btn_SetMouseTrip() {
    Window_Bag* bag = Bag();
    if (!bag || !bag->IsSelect("M1MouseTrap")) {
        if (UIRoot* root = UIRoot::Instance->get()) root->ShowTop("2020");
        return;
    }
    GameDataManager::SaveOperationData("SetM1MouseTrap");
    m_SetMouseTrip = true;
    bag->UseItem(true);
    if (m_SetMouseTripImage) Extension::Show(m_SetMouseTripImage.get());
    if (m_BrandImage) Extension::Show(m_BrandImage.get());
    // Stops the trigger so that a second tap cannot ask for the trap again.
    if (m_SetTrigger) m_SetTrigger->raycastTarget = false;
    Window_Chat::ChargeStartChat("21", true);
}

void Pop1MouseHole::Close() {
    PopBase::Close();
    // The key image's raycastTarget serves as the sign that the key is already out, so closing
    // again does not repeat the swap.
    if (m_SetMouseTrip && !m_GetKey && m_KeyImage && !m_KeyImage->raycastTarget) LeaveKey();
}

void Pop1MouseHole::LeaveKey() {
    if (m_KeyImage) Extension::Visiable(m_KeyImage.get(), true);
    if (m_BrandImage) Extension::InVisiable(m_BrandImage.get());
}

void Pop1MouseHole::Btn_GetKey() {
    // Guards against a second tap giving the key twice while the image is being hidden.
    if (m_GetKey) return;
    auto info = GameDataManager::GetItemInfo("M1Key");
    Window_Bag* bag = Bag();
    if (!info || !bag) {
        // Saving the flag without the key would lock the chapter.
        engine::Debug::LogError("no bag item M1Key");
        return;
    }
    bag->GetItem(info, true, true);
    GameDataManager::SaveOperationData("GetM1Key");
    if (m_KeyImage) Extension::Hide(m_KeyImage.get(), false);
    m_GetKey = true;
}

// Static, with the reference passed by value, so the coroutine holds its own copy across the wait.
// It is tested afterwards because the pop-up may have gone within the five seconds.
engine::Routine Pop1MouseHole::WaitForMouse(engine::Ref<Pop1MouseHole> self) {
    co_await engine::Seconds{5};
    if (self) self->LeaveKey();
}
