#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

// A tutorial overlay: a dark mask with a circular hole that narrows onto a target, a finger
// pointing at it, and a tap (type 0) or drag (type 1) inside the hole passed on to what lies below.
class Guide : public engine::Behaviour,
              public engine::IPointerClickHandler,
              public engine::IDragHandler,
              public engine::IEndDragHandler,
              public engine::IBeginDragHandler {
public:
    engine::Ref<engine::RectTransform> m_FingerTrans;
    engine::Ref<engine::Image> m_FingerImage;  // run time
    engine::Ref<engine::RectTransform> m_Trans;  // run time
    std::shared_ptr<engine::Material> m_Material;  // run time: the material of the guide's image
    float m_TargetRadius = 100;
    engine::Vector2 m_TargetPos{65, 0};  // the hole's centre in the guide's local space
    std::string m_OperationName;
    std::function<void()> m_FinishCallBack;
    int m_GuideType = 0;  // 0 waits for a tap, 1 for a drag
    engine::Ref<engine::ScrollRect> m_Scroll;  // run time: takes a passed-on drag

    void Init();
    // Shows one step: the hole narrows onto Pos with this radius and the finger points at it.
    void InitClick(engine::Vector2 Pos, float Radius, const std::string& OperationName,
                   std::function<void()> FinishCallBack, int GuideType);
    void Complete();
    // The screen point lies within the hole.
    bool ChargeEventIn(engine::Vector2 screen) const;
    // Hands the tap, as a click, to the object below the guide.
    void PassClickEvent(engine::PointerEventData& eventData);

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;

    static void Reflect(engine::TypeBuilder<Guide>& t);

private:
    // What lies under the point below the guide, top-most first.
    std::vector<engine::GameObject*> Below(engine::Vector2 screen) const;
};
