/*
 * Registers the test chapter and lock with the engine's type system and defines how a lock is
 * solved by ordered taps.
 */
#include "tests/game/missions/TestChapter.h"

using testing_support::TestLock;
using testing_support::TestMission;

ENGINE_REGISTER_TYPE(TestMission, MissionBase)
ENGINE_REGISTER_TYPE(TestLock, LockBase)

namespace testing_support {

void TestMission::Reflect(engine::TypeBuilder<TestMission>& t) {
    t.Method("PreGive", &TestMission::PreGive)
        .Method("Give", &TestMission::Give)
        .Method("Take1", &TestMission::Take1)
        .Method("Take0", &TestMission::Take0)
        .Method("Paint", &TestMission::Paint);
}

void TestMission::Init(MissionName Name) {
    ++m_InitCount;
    MissionBase::Init(Name);
}

void TestLock::Btn_TriggerClick(int index) {
    m_Taps.push_back(index);
    // Each tap must equal its place in the list: 0 then 1 opens two triggers, while 0 then 0
    // empties it.
    if (index != static_cast<int>(m_Taps.size()) - 1) m_Taps.clear();
    if (m_Taps.size() == m_Triggers.size()) LockOpen();
}

}  // namespace testing_support
