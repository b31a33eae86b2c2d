#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/puzzles/locks/LockSpriteBase.h"

// One of the two pumpkin picture locks: once both are open the hammer shows.
class Pop4PumpkinLock : public LockSpriteBase {
public:
    engine::Ref<engine::Image> m_HummerImage;

    void OpenInit() override;
    void LockOpen() override;

    static void Reflect(engine::TypeBuilder<Pop4PumpkinLock>& t);

private:
    // Both locks open and the hammer not yet taken.
    static bool HammerDue();
};
