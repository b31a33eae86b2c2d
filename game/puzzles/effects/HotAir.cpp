/*
 * Animates distortion values in an image's material. Awake takes the material from the image, each
 * enabling sets the values and starts two endless tweens, and disabling kills them. Without a
 * material nothing is started.
 */
#include "game/puzzles/effects/HotAir.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

ENGINE_REGISTER_TYPE(HotAir, engine::Behaviour)

void HotAir::Reflect(engine::TypeBuilder<HotAir>& t) {
    t.Field("m_XOffset", &HotAir::m_XOffset).Field("m_YOffset", &HotAir::m_YOffset).Field("m_Time", &HotAir::m_Time)
        .Field("m_Power", &HotAir::m_Power);
}

void HotAir::Awake() {
    if (auto* image = GetComponent<engine::Image>()) m_Material = image->material;
}

void HotAir::OnEnable() {
    if (!m_Material) return;
    // A killed tween can leave its value in mid-cycle, so both scrolls go back to 0 before new
    // tweens start from them.
    m_Material->SetFloat("_DistortionScrollY", 0);
    m_Material->SetFloat("_DistortionScrollX", 0);
    m_Material->SetFloat("_DistortionPower", m_Power);
    // With m_YOffset 1 and m_Time 4 the value is 0.5 after two seconds, and starts again from 0
    // after four.
    m_ScrollY = engine::TweenMaterialFloat(this, m_Material, "_DistortionScrollY", m_YOffset, m_Time)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Restart);
    m_ScrollX = engine::TweenMaterialFloat(this, m_Material, "_DistortionScrollX", m_XOffset, m_Time)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Restart);
}

void HotAir::OnDisable() {
    m_ScrollY.Kill();
    m_ScrollX.Kill();
}
