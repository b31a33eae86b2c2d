#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/puzzles/BagPopBase.h"

// A pop-up holding a puzzle: its flag, its tappable triggers and the images that change when it
// opens. Kinds override Btn_TriggerClick and call LockOpen once their rule is met.
class LockBase : public BagPopBase {
public:
    std::string m_OpreationName;
    bool m_CompleteClose = false;
    std::vector<std::string> m_DeleteItemNames;
    std::vector<engine::Ref<engine::Image>> m_Triggers;  // the index here is the trigger index
    std::vector<engine::Ref<engine::Image>> m_HideImages;
    std::vector<engine::Ref<engine::Image>> m_ShowImages;
    std::vector<engine::Ref<engine::Image>> m_VisiableImages;
    std::vector<engine::Ref<engine::Image>> m_InVisiableImages;
    std::vector<engine::Ref<engine::Image>> m_RayCastTrueImages;
    std::vector<engine::Ref<engine::Image>> m_RayCastFalseImages;
    bool m_LockOpend = false;

    // The open/closed state is decided here, once, before the base initialises the operations.
    void Init(const std::vector<std::string>& paramters) override;
    // Shows the lock as found open. Overrides call the base.
    virtual void OpenInit();
    // Binds each trigger's tap to Btn_TriggerClick(index). Overrides call the base, or get no taps.
    virtual void CloseInit();
    // Opens the lock (rule met or skip paid); a lock opens once, later calls do nothing.
    virtual void LockOpen();
    virtual void Btn_TriggerClick(int index);

    static void Reflect(engine::TypeBuilder<LockBase>& t);

private:
    void SetTriggersTouchable(bool touchable);
};
