#pragma once
#include <string>

#include "game/missions/MissionManager.h"
#include "game/puzzles/locks/LockBase.h"
#include "tests/game/missions/MissionWorld.h"

namespace testing_support {

// The test chapter open, with the lock close-ups of tests/game/puzzles/content (one per kind) and
// two test items in the item table: TestGemA and TestGemB.
class LockWorld : public MissionWorld {
protected:
    void SetUp() override;

    // Opens the close-up and returns its lock (null, with a failure, when it is not a T).
    template <class T = LockBase>
    T* OpenLock(const std::string& name) {
        T* lock = dynamic_cast<T*>(OpenCloseUp(name));
        EXPECT_NE(lock, nullptr) << name;
        return lock;
    }
    // Destroys every chapter and close-up (the save stays), reopens the chapter and the lock.
    template <class T = LockBase>
    T* Recreate(const std::string& name) {
        ClearChapters();
        return OpenLock<T>(name);
    }
    // A finger tap on the trigger; false, with a failure, when no tap can reach it.
    bool TapTrigger(LockBase* lock, int index);
    // A press at the trigger's centre would reach it.
    bool TakesTaps(LockBase* lock, int index);
    // Pays the skip the HUD offers (false when none is offered).
    bool PaySkip();
    bool SkipOffered();
    engine::GameObject* Child(LockBase* lock, const std::string& name);

private:
    LockBase* OpenCloseUp(const std::string& name);
    void ClearChapters();
};

}  // namespace testing_support
