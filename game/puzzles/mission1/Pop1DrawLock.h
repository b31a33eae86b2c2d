#pragma once
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/locks/LockSpriteBase.h"

// The drawer's picture lock: once open, the drawer is pulled out.
class Pop1DrawLock : public LockSpriteBase {
public:
    engine::Ref<engine::RectTransform> m_OpenTrans;  // the drawer

    void OpenInit() override;
    void LockOpen() override;

    static void Reflect(engine::TypeBuilder<Pop1DrawLock>& t);
};
