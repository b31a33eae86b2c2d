#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace engine {
template <class C>
class TypeBuilder;
}

// The minors' notice layout: both buttons open the notice page m_Url1 (set in the layout, never
// from downloaded text).
class NonageRequest : public engine::Behaviour {
public:
    engine::Ref<engine::Button> m_Button1;
    engine::Ref<engine::Button> m_Button2;
    std::string m_Url1;

    void OnClickButton1();
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<NonageRequest>& t);

private:
    engine::UIEvent<>::Token m_token1 = 0, m_token2 = 0;
};
