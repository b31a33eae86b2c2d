#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Material.h"

// Scrolls a heat-distortion effect in the material of the object's image while enabled.
class HotAir : public engine::Behaviour {
public:
    float m_XOffset = 0;  // the scroll reached in each cycle
    float m_YOffset = 0;
    float m_Time = 1;     // seconds per cycle
    float m_Power = 0;    // distortion strength
    std::shared_ptr<engine::Material> m_Material;  // run time: the image's material

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<HotAir>& t);

private:
    engine::Tween m_ScrollX, m_ScrollY;
};
