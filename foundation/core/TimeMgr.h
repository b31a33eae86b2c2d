#pragma once
#include <memory>
#include <vector>

#include "foundation/core/MonoSingleton.h"
#include "foundation/core/TimeTask.h"

namespace Kestrel::Core {

// Countdown tasks stepped every frame by the scaled frame time.
class TimeMgr : public MonoSingleton<TimeMgr> {
public:
    static constexpr MonoSingletonAttribute kMonoSingleton{"K_SDK/TimeMgr"};

    void AddTask(float timeDelay, bool repeat, TimeTaskCallBack callBack);
    // Refuses null and a task object already in the list.
    void AddTask(std::shared_ptr<TimeTask> taskToAdd);
    // Removes the first task whose callback equals this one; false for a null callback or no match.
    bool RemoveTask(const TimeTaskCallBack& taskToRemove);
    void RemoveAll();

    // The live tasks in list order.
    std::vector<std::shared_ptr<TimeTask>> Tasks() const;

    // One tick. A task added by a callback is stepped in the same tick, so one with a delay of 0
    // fires at once (at most 1000 such additions per tick; the rest wait for the next); removals by
    // callbacks are safe. A callback that throws is logged and counts as fired.
    void Update() override;

private:
    void Sweep();

    // Removed slots are nulled during a tick and swept after it, so the walk's indices stay put.
    std::vector<std::shared_ptr<TimeTask>> taskList;
    bool m_Ticking = false;
    static constexpr size_t kMaxAddedPerTick = 1000;
};

}  // namespace Kestrel::Core
