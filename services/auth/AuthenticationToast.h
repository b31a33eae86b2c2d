#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
template <class C>
class TypeBuilder;
}

// A floating message under the flow's root (template "Prefab/FloatingToast"): rises, fades, and is
// gone at the end of its animation.
class AuthenticationToast : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> m_FloatingTrans;
    engine::Ref<engine::Text> m_FloatingText;
    float m_Duration = 2.0f;

    static AuthenticationToast* Show(const std::string& msg);
    void AnimEnd();

    void Start() override;
    static void Reflect(engine::TypeBuilder<AuthenticationToast>& t);
};
