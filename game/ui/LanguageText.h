#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Text.h"

// Binds the text element on its object to a language text id, refreshed on every language change.
class LanguageText : public engine::Behaviour {
public:
    std::string m_LanguageKey;  // set in the layout
    engine::Ref<engine::Text> m_Text;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Refresh();

    static void Reflect(engine::TypeBuilder<LanguageText>& t);
};
