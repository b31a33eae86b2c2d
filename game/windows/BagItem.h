#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "game/windows/ItemInfo.h"

class Window_Bag;

// One slot of the bag bar, instantiated from the slot template.
class BagItem : public engine::Behaviour {
public:
    // Set in the layout.
    engine::Ref<engine::Image> m_Trigger;  // takes taps only while the slot holds an item
    engine::Ref<engine::Image> m_Icon;
    engine::Ref<engine::Image> m_Select;

    // Set by Init.
    engine::Ref<engine::RectTransform> m_IconTrans;
    engine::Ref<engine::Outline> m_OutLine;
    std::shared_ptr<ItemInfo> m_Info;  // none when the slot is empty
    Window_Bag* m_Bag = nullptr;

    // The item flying in to this slot, if any.
    engine::Tween m_FloatingTween;
    engine::Ref<engine::Image> m_FloatingImage;

    void Init(Window_Bag* bag);
    // Holds the item; its icon shows once the item has arrived (ShowIcon).
    void Refresh(std::shared_ptr<ItemInfo> info);
    void ShowIcon();
    void Clear();
    void Select();
    void UnSelect();
    void Btn_ItemClick();

    static void Reflect(engine::TypeBuilder<BagItem>& t);
};
