/*
 * Counts tasks down by the frame time and fires those that reach zero. Callbacks may add or remove
 * tasks while Update walks the list, so m_Ticking makes removals null their slot instead of
 * erasing it, and Sweep closes the gaps after the walk.
 */
#include "foundation/core/TimeMgr.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace Kestrel::Core {

void TimeMgr::AddTask(float timeDelay, bool repeat, TimeTaskCallBack callBack) {
    AddTask(std::make_shared<TimeTask>(timeDelay, repeat, std::move(callBack)));
}

void TimeMgr::AddTask(std::shared_ptr<TimeTask> taskToAdd) {
    if (!taskToAdd) return;
    // Compares task objects, not callbacks: two tasks sharing one callback are both accepted, and
    // RemoveTask then takes the earlier one.
    if (std::find(taskList.begin(), taskList.end(), taskToAdd) != taskList.end()) return;
    taskList.push_back(std::move(taskToAdd));
}

bool TimeMgr::RemoveTask(const TimeTaskCallBack& taskToRemove) {
    if (!taskToRemove) return false;
    auto it = std::find_if(taskList.begin(), taskList.end(), [&](const std::shared_ptr<TimeTask>& task) {
        // The null test is needed because slots emptied earlier in the same tick are still in the
        // list.
        return task && task->timeTaskCallBack == taskToRemove;
    });
    if (it == taskList.end()) return false;
    if (m_Ticking)
        it->reset();
    else
        taskList.erase(it);
    return true;
}

void TimeMgr::RemoveAll() {
    if (m_Ticking)
        for (auto& task : taskList) task.reset();
    else
        taskList.clear();
}

std::vector<std::shared_ptr<TimeTask>> TimeMgr::Tasks() const {
    std::vector<std::shared_ptr<TimeTask>> live;
    for (const auto& task : taskList)
        if (task) live.push_back(task);
    return live;
}

void TimeMgr::Update() {
    if (taskList.empty()) return;
    const float dt = engine::Time::deltaTime();
    const size_t count = taskList.size();
    m_Ticking = true;
    // The length is read before each step: tasks added by callbacks are stepped in this tick too.
    for (size_t i = 0; i < taskList.size(); ++i) {
        // With 3 tasks at the start, the walk ends at index 1003. The tasks from there on keep
        // their full delay.
        if (i >= count + kMaxAddedPerTick) {
            // Only an endless chain of zero-delay additions gets here; the rest wait a tick.
            engine::Debug::LogWarning("TimeMgr: more than " + std::to_string(kMaxAddedPerTick) +
                                      " tasks added during one tick; the rest wait for the next tick");
            break;
        }
        if (!taskList[i]) continue;
        taskList[i]->timeDelay -= dt;
        // A delay of 0.05 with frames of 0.02 leaves about 0.03, then 0.01, then -0.01, so it
        // fires on the third tick.
        if (taskList[i]->timeDelay > 0) continue;
        std::shared_ptr<TimeTask> task = taskList[i];  // kept alive through its own callback
        // An exception leaving Update would skip the lines after the loop, leaving m_Ticking set
        // and the nulled slots unswept.
        try {
            task->timeTaskCallBack();
        } catch (const std::exception& ex) {
            engine::Debug::LogError(std::string("Exception in timer task: ") + ex.what());
        } catch (...) {
            engine::Debug::LogError("Exception in timer task");
        }
        // The callback may have removed its own task, which nulls the slot. A repeating task then
        // only has its delay reset through the local pointer and does not return to the list.
        if (task->repeat)
            task->timeDelay = task->timeDelayOnly;  // the overshoot is dropped
        else if (taskList[i] == task)
            taskList[i].reset();
    }
    m_Ticking = false;
    Sweep();
}

void TimeMgr::Sweep() {
    taskList.erase(std::remove(taskList.begin(), taskList.end(), nullptr), taskList.end());
}

}  // namespace Kestrel::Core
