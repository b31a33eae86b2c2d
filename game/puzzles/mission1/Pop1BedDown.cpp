/*
 * Lets the player push the broom under the bed, which uses it up, slides it into place and stops
 * the trigger taking taps. Init puts the same end state back without the slide.
 */
#include "game/puzzles/mission1/Pop1BedDown.h"

#include "engine/ui/UiTweens.h"
#include "game/flow/GameDataManager.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Bag.h"

ENGINE_REGISTER_TYPE(Pop1BedDown, PopBase)

void Pop1BedDown::Reflect(engine::TypeBuilder<Pop1BedDown>& t) {
    t.Field("m_Trigger", &Pop1BedDown::m_Trigger)
        .Field("m_BroomTrans", &Pop1BedDown::m_BroomTrans)
        .Method("Btn_SetBroom", &Pop1BedDown::Btn_SetBroom);
}

namespace {
constexpr float kBroomY = -45;
}

void Pop1BedDown::Init(const std::vector<std::string>& paramters) {
    PopBase::Init(paramters);
    // Only the state between the two flags is restored: broom in place, knife not yet taken. In
    // the other cases the pop-up keeps its template layout.
    if (!GameDataManager::GetOpreationData("SetM1Broom") || GameDataManager::GetOpreationData("GetM1Knife")) return;
    if (m_Trigger) m_Trigger->raycastTarget = false;
    if (m_BroomTrans) m_BroomTrans->SetAnchoredPosition({m_BroomTrans->anchoredPosition().x, kBroomY});
}

void Pop1BedDown::Btn_SetBroom() {
    WindowManager* windows = WindowManager::Instance();
    auto* bag = windows && windows->HasWindow(WindowName::Window_Bag)
                    ? windows->GetWindow<Window_Bag>(WindowName::Window_Bag)
                    : nullptr;
    if (!bag || !bag->IsSelect("M1Broom")) {
        // The hint stops once the knife has been taken, as the broom has no more use here.
        if (!GameDataManager::GetOpreationData("GetM1Knife"))
            if (UIRoot* root = UIRoot::Instance->get()) root->ShowTop("2011");
        return;
    }
    bag->UseItem(true);
    GameDataManager::SaveOperationData("SetM1Broom");
    if (m_BroomTrans) engine::TweenAnchorPosY(m_BroomTrans.get(), kBroomY, 0.5);
    if (m_Trigger) m_Trigger->raycastTarget = false;
}
