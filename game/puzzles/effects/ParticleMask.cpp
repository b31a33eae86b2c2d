/*
 * Keeps the four bounds in a clipping material equal to the box's world rectangle. Size changes
 * arrive through the canvas watch, moves and scales through a layout hook, and both lead to Init,
 * which records the matrix generation so that the hook can skip frames where nothing moved.
 */
#include "game/puzzles/effects/ParticleMask.h"

#include "engine/core/ChangeMarks.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_TYPE(ParticleMask, engine::Behaviour)

void ParticleMask::Reflect(engine::TypeBuilder<ParticleMask>& t) {
    t.Field("m_Material", &ParticleMask::m_Material).Method("Init", &ParticleMask::Init);
}

void ParticleMask::OnEnable() {
    engine::Canvas::WatchBoxSize(this, this);
    // Moves and scales (a pop-up scaling in) leave the size alone: after each frame's layout the
    // rectangle is read again whenever some box has moved.
    engine::Ref<ParticleMask> self(this);
    m_LayoutHook = engine::Player::Current()->AddHook(engine::FramePhase::Layout, engine::hook_order::kDefault, [self] {
        ParticleMask* mask = self.get();
        if (!mask || mask->m_Generation == engine::ui_marks::MatrixGeneration()) return;
        mask->Init();
    });
}

void ParticleMask::OnDisable() {
    engine::Canvas::UnwatchBoxSize(this);
    // The player may already be gone here, and an id of 0 means that no hook is held.
    if (engine::Player* p = engine::Player::Current(); p && m_LayoutHook) p->RemoveHook(m_LayoutHook);
    m_LayoutHook = 0;
}

void ParticleMask::Init() {
    auto* rt = engine::RectTransform::Of(gameObject());
    // Returning before the generation is recorded lets the hook try again on a later frame.
    if (!rt || !m_Material) return;
    m_Generation = engine::ui_marks::MatrixGeneration();
    engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    m_Material->SetFloat("_MinX", corners[0].x);
    m_Material->SetFloat("_MinY", corners[0].y);
    m_Material->SetFloat("_MaxX", corners[2].x);
    m_Material->SetFloat("_MaxY", corners[2].y);
}
