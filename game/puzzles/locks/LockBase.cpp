/*
 * Puts a puzzle pop-up into its solved or unsolved state from a saved flag, and changes it to
 * solved when LockOpen is called. Init reads the flag and runs OpenInit or CloseInit; taps reach
 * Btn_TriggerClick through the listeners that CloseInit adds. OpenInit and LockOpen work through
 * the same image lists and both set m_LockOpend, which makes later LockOpen calls return at once.
 * LockOpen also saves the flag, deletes the listed bag items and may close the pop-up.
 */
#include "game/puzzles/locks/LockBase.h"

#include "engine/ui/Button.h"
#include "foundation/core/CoroutineManager.h"
#include "game/flow/GameDataManager.h"
#include "game/missions/MissionManager.h"
#include "game/ui/Extension.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Bag.h"
#include "game/windows/Window_Common.h"

ENGINE_REGISTER_TYPE(LockBase, BagPopBase)

void LockBase::Reflect(engine::TypeBuilder<LockBase>& t) {
    t.Field("m_OpreationName", &LockBase::m_OpreationName)
        .Field("m_CompleteClose", &LockBase::m_CompleteClose)
        .Field("m_DeleteItemNames", &LockBase::m_DeleteItemNames)
        .Field("m_Triggers", &LockBase::m_Triggers)
        .Field("m_HideImages", &LockBase::m_HideImages)
        .Field("m_ShowImages", &LockBase::m_ShowImages)
        .Field("m_VisiableImages", &LockBase::m_VisiableImages)
        .Field("m_InVisiableImages", &LockBase::m_InVisiableImages)
        .Field("m_RayCastTrueImages", &LockBase::m_RayCastTrueImages)
        .Field("m_RayCastFalseImages", &LockBase::m_RayCastFalseImages)
        .Method("Btn_TriggerClick", &LockBase::Btn_TriggerClick);
}

namespace {
// Runs f on the images in list order and skips empty references.
template <class F>
void Each(const std::vector<engine::Ref<engine::Image>>& images, F f) {
    for (const auto& image : images)
        if (image) f(image.get());
}
}  // namespace

void LockBase::Init(const std::vector<std::string>& paramters) {
    if (GameDataManager::GetOpreationData(m_OpreationName))
        OpenInit();
    else
        CloseInit();
    BagPopBase::Init(paramters);
}

void LockBase::SetTriggersTouchable(bool touchable) {
    Each(m_Triggers, [touchable](engine::Image* i) { i->raycastTarget = touchable; });
}

void LockBase::OpenInit() {
    SetTriggersTouchable(false);
    // These two lists go through InVisiable and Visiable here but through Hide and Show in
    // LockOpen; the lists after them are treated alike in both.
    Each(m_HideImages, [](engine::Image* i) { Extension::InVisiable(i); });
    Each(m_ShowImages, [](engine::Image* i) { Extension::Visiable(i); });
    Each(m_VisiableImages, [](engine::Image* i) { Extension::Visiable(i); });
    Each(m_InVisiableImages, [](engine::Image* i) { Extension::InVisiable(i); });
    // Comes after the triggers are turned off, so an image in both m_Triggers and
    // m_RayCastTrueImages ends up as a raycast target again. One that is also in
    // m_RayCastFalseImages does not, as that list runs last.
    Each(m_RayCastTrueImages, [](engine::Image* i) { i->raycastTarget = true; });
    Each(m_RayCastFalseImages, [](engine::Image* i) { i->raycastTarget = false; });
    m_LockOpend = true;
}

void LockBase::CloseInit() {
    engine::Ref<LockBase> self(this);
    for (size_t i = 0; i < m_Triggers.size(); ++i) {
        engine::Image* trigger = m_Triggers[i].get();
        auto* button = trigger ? trigger->GetComponent<engine::Button>() : nullptr;
        // A trigger without a button gets no listener but still uses up its index, so the triggers
        // after it keep their numbers.
        if (!button) continue;
        const int index = static_cast<int>(i);
        button->onClick.AddListener([self, index] {
            if (self) self->Btn_TriggerClick(index);
        });
    }
}

void LockBase::LockOpen() {
    if (m_LockOpend) return;
    // Saved under the name that Init reads, so the next Init takes the OpenInit path.
    GameDataManager::SaveOperationData(m_OpreationName);
    WindowManager* windows = WindowManager::Instance();
    if (windows && windows->HasWindow(WindowName::Window_Bag)) {
        auto* bag = windows->GetWindow<Window_Bag>(WindowName::Window_Bag);
        for (const std::string& name : m_DeleteItemNames) bag->DeleteItem(name);
    }
    SetTriggersTouchable(false);
    Each(m_HideImages, [](engine::Image* i) { Extension::Hide(i); });
    Each(m_ShowImages, [](engine::Image* i) { Extension::Show(i); });
    Each(m_VisiableImages, [](engine::Image* i) { Extension::Visiable(i); });
    Each(m_InVisiableImages, [](engine::Image* i) { Extension::InVisiable(i); });
    Each(m_RayCastTrueImages, [](engine::Image* i) { i->raycastTarget = true; });
    Each(m_RayCastFalseImages, [](engine::Image* i) { i->raycastTarget = false; });
    m_LockOpend = true;
    if (m_CompleteClose) {
        // Only this lock's own pop-up may close: another may have come on top meanwhile.
        engine::Ref<PopBase> self(this);
        if (CoroutineManager* host = CoroutineManager::Instance())
            host->DelayStart(1, [self] {
                // The lock is tested inside the callback, since it may be gone once the delay has
                // passed.
                MissionManager* missions = MissionManager::Instance();
                if (self && missions && missions->TopPop() == self.get()) missions->ClosePop();
            });
    }
    if (windows && windows->HasWindow(WindowName::Window_Common))
        windows->GetWindow<Window_Common>(WindowName::Window_Common)->HideSkipBtn();
}

// A lock that keeps this version gets its taps but does not react to them.
void LockBase::Btn_TriggerClick(int) {}
