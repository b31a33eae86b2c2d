#pragma once
#include <string>
#include <vector>

#include "engine/ui/EventHandlers.h"
#include "game/puzzles/ImageLists.h"
#include "game/puzzles/OperationBase.h"

// A one-way operation: uses the needed item, gives items, sets its flag, changes images and runs
// the chapter actions "Pre" + name and name.
class GetOrSetItem : public OperationBase, public engine::IPointerClickHandler {
public:
    ImageLists::List m_HideImages, m_ShowImages, m_VisiableImages, m_InVisiableImages, m_RayCastTrueImages,
        m_RayCastFalseImages;
    std::vector<std::string> m_GetItemName;
    float m_DelayStart = 0;

    void Init() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    // The tap itself.
    void Click();

    static void Reflect(engine::TypeBuilder<GetOrSetItem>& t);

private:
    void Forward();
    bool m_Pending = false;  // a delayed forward is waiting
};
