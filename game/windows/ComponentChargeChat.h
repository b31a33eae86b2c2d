#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"

// Starts a chat when its scene object is tapped.
class ComponentChargeChat : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    std::string m_ParagraphId;
    bool m_IsSave = true;

    void OnPointerClick(engine::PointerEventData& eventData) override;

    static void Reflect(engine::TypeBuilder<ComponentChargeChat>& t);
};
