#pragma once
#include "foundation/core/TimeTaskCallBack.h"

namespace Kestrel::Core {

// One countdown of TimeMgr.
class TimeTask {
public:
    TimeTask(float timeDelay, bool repeat, TimeTaskCallBack callBack)
        : timeDelay(timeDelay), timeDelayOnly(timeDelay), repeat(repeat), timeTaskCallBack(std::move(callBack)) {}
    // A repeating task.
    TimeTask(float timeDelay, TimeTaskCallBack callBack) : TimeTask(timeDelay, true, std::move(callBack)) {}

    float timeDelay;      // seconds left; counts down
    float timeDelayOnly;  // the full delay, restored after each firing of a repeating task
    bool repeat;
    TimeTaskCallBack timeTaskCallBack;
};

}  // namespace Kestrel::Core
