#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"

// A tap on the object shows a text on the top strip.
class ComponentFloatingText : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    std::string m_TextId;

    void OnPointerClick(engine::PointerEventData& eventData) override;

    static void Reflect(engine::TypeBuilder<ComponentFloatingText>& t);
};
