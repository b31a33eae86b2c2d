/*
 * Shows the hammer once both pumpkin locks are open, either on finding this lock already open or
 * at the moment it opens. Both paths ask HammerDue, which reads the saved flags of both locks, so
 * the order of solving does not matter.
 */
#include "game/puzzles/mission3/Pop4PumpkinLock.h"

#include "game/flow/GameDataManager.h"
#include "game/ui/Extension.h"

ENGINE_REGISTER_TYPE(Pop4PumpkinLock, LockSpriteBase)

void Pop4PumpkinLock::Reflect(engine::TypeBuilder<Pop4PumpkinLock>& t) {
    t.Field("m_HummerImage", &Pop4PumpkinLock::m_HummerImage);
}

bool Pop4PumpkinLock::HammerDue() {
    // A taken hammer must not come back for a second pick-up.
    return GameDataManager::GetOpreationData("OpenM4PumpkinLock1") &&
           GameDataManager::GetOpreationData("OpenM4PumpkinLock2") && !GameDataManager::GetOpreationData("GetM4Hummer");
}

void Pop4PumpkinLock::OpenInit() {
    LockSpriteBase::OpenInit();
    if (HammerDue() && m_HummerImage) Extension::Visiable(m_HummerImage.get(), true);
}

void Pop4PumpkinLock::LockOpen() {
    const bool wasOpen = m_LockOpend;
    LockSpriteBase::LockOpen();
    // Only the call that turns the lock from closed to open shows the hammer; a repeated call does
    // nothing more here.
    if (!wasOpen && m_LockOpend && HammerDue() && m_HummerImage) Extension::Show(m_HummerImage.get(), true);
}
