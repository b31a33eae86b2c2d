#pragma once
#include <string>
#include <vector>

#include "game/missions/MissionBase.h"
#include "game/puzzles/components/ComponentSkip.h"
#include "game/puzzles/locks/LockBase.h"

namespace testing_support {

// A chapter class of the test templates: counts its Init and records the actions run by name.
class TestMission : public MissionBase {
public:
    void Init(MissionName Name) override;
    void PreGive() { m_Actions.push_back("PreGive"); }
    void Give() { m_Actions.push_back("Give"); }
    void Take1() { m_Actions.push_back("Take1"); }
    void Take0() { m_Actions.push_back("Take0"); }
    void Paint() { m_Actions.push_back("Paint"); }

    int m_InitCount = 0;
    std::vector<std::string> m_Actions;

    static void Reflect(engine::TypeBuilder<TestMission>& t);
};

// A lock kind of the test templates: opens after its triggers are tapped in index order.
class TestLock : public LockBase {
public:
    void Btn_TriggerClick(int index) override;
    std::vector<int> m_Taps;
    static void Reflect(engine::TypeBuilder<TestLock>&) {}
};

}  // namespace testing_support
