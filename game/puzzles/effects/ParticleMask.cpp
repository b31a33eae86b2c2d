/*
 * Copies a box's world-space bounds into a material. Enabling registers for the box's size changes
 * and disabling unregisters; each notice runs Init, which can also be called by name through
 * reflection.
 */
#include "game/puzzles/effects/ParticleMask.h"

#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_TYPE(ParticleMask, engine::Behaviour)

void ParticleMask::Reflect(engine::TypeBuilder<ParticleMask>& t) {
    t.Field("m_Material", &ParticleMask::m_Material).Method("Init", &ParticleMask::Init);
}

void ParticleMask::OnEnable() { engine::Canvas::WatchBoxSize(this, this); }

void ParticleMask::OnDisable() { engine::Canvas::UnwatchBoxSize(this); }

void ParticleMask::Init() {
    auto* rt = engine::RectTransform::Of(gameObject());
    if (!rt || !m_Material) return;
    engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so together they give all four limits of an
    // unrotated box.
    m_Material->SetFloat("_MinX", corners[0].x);
    m_Material->SetFloat("_MinY", corners[0].y);
    m_Material->SetFloat("_MaxX", corners[2].x);
    m_Material->SetFloat("_MaxY", corners[2].y);
}
