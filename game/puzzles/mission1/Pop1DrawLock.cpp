#include "game/puzzles/mission1/Pop1DrawLock.h"

#include "engine/ui/UiTweens.h"

ENGINE_REGISTER_TYPE(Pop1DrawLock, LockSpriteBase)

void Pop1DrawLock::Reflect(engine::TypeBuilder<Pop1DrawLock>& t) { t.Field("m_OpenTrans", &Pop1DrawLock::m_OpenTrans); }

namespace {
// One open position for the restore and the slide, so a reopened drawer does not jump.
constexpr float kOpenY = -135;
}  // namespace

void Pop1DrawLock::OpenInit() {
    LockSpriteBase::OpenInit();
    if (m_OpenTrans) m_OpenTrans->SetAnchoredPosition({0, kOpenY});
}

void Pop1DrawLock::LockOpen() {
    const bool wasOpen = m_LockOpend;
    LockSpriteBase::LockOpen();
    if (!wasOpen && m_LockOpend && m_OpenTrans) engine::TweenAnchorPosY(m_OpenTrans.get(), kOpenY, 0.5);
}
