#pragma once
#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"

// Two buttons that open the terms and the privacy pages of the build record in the web view.
class UserPermissionRequest : public engine::Behaviour {
public:
    engine::Ref<engine::Button> m_Button1;  // terms
    engine::Ref<engine::Button> m_Button2;  // privacy policy

    void OnEnable() override;
    void OnDisable() override;
    void OnClickButton1();
    void OnClickButton2();

    static void Reflect(engine::TypeBuilder<UserPermissionRequest>& t);

private:
    engine::BoundEvent::Token m_Token1 = 0, m_Token2 = 0;
};
