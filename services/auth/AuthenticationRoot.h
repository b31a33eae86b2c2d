#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace engine {
template <class C>
class TypeBuilder;
}

// The canvas root of the real-name pop-ups: its scaler follows the screen's orientation, its own
// event system stands down when another is active, and a background mask dims what lies below.
class AuthenticationRoot : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> m_EventSystem;
    engine::Ref<engine::Image> m_Bg;

    void SetBgColorBack();
    void SetBgColorHalfBack();
    void SetBgColorClear();

    void Awake() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<AuthenticationRoot>& t);
};
