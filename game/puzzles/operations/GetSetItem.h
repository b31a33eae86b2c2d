#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "game/puzzles/ImageLists.h"
#include "game/puzzles/OperationBase.h"

class Window_Bag;

// A two-state operation: take an item from the scene and put it back, or put it in and take it back;
// runs the chapter actions name + "1" and name + "0".
class GetSetItem : public OperationBase, public engine::IPointerClickHandler {
public:
    ImageLists::List m_HideImages, m_ShowImages, m_VisiableImages, m_InVisiableImages, m_RayCastTrueImages,
        m_RayCastFalseImages;
    std::string m_ItemName;
    bool m_FirsetGet = false;  // the scene starts with the item
    engine::Ref<Window_Bag> m_Bag;

    void Init() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void Click();

    static void Reflect(engine::TypeBuilder<GetSetItem>& t);

private:
    void Apply(ImageLists::Column column);
    void TakeFromScene(int value, ImageLists::Column column, const char* suffix);
    void PutIntoScene(int value, ImageLists::Column column, const char* suffix);
};
