#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
template <class C>
class TypeBuilder;
}

// The age-rating tip (template "Prefab/Pop_AgeTip"). Know removes the tip and the flow's root.
class Pop_AgeTip : public engine::Behaviour {
public:
    engine::Ref<engine::Button> Btn_Know;
    engine::Ref<engine::Text> m_Text;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<Pop_AgeTip>& t);

private:
    void Know();
    engine::UIEvent<>::Token m_token = 0;
};
