/*
 * Passes work between threads through two queues with separate locks. Enqueue adds to the main
 * list, which Drain runs on the calling thread; RunAsync adds to the background queue, which up to
 * kMaxBackground runner threads empty from the front. mainMutex guards the main list, and bgMutex
 * guards the rest of the state. Neither is held while an action runs, so an action may queue more
 * work.
 */
#include "engine/core/MainThreadQueue.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {

namespace {
struct QueueState {
    std::mutex mainMutex;
    std::vector<std::function<void()>> main;

    std::mutex bgMutex;
    std::condition_variable bgWake;
    std::deque<std::function<void()>> background;
    std::vector<std::thread> runners;
    bool stopping = false;
    bool initialized = false;
};
QueueState& State() {
    static QueueState s;
    return s;
}

// Stops the runners and joins them. On the way out of the process (exit() from a library, say)
// this runs from atexit, before the static state is destroyed: joinable threads in a destroyed
// vector would call std::terminate.
void StopRunners() {
    QueueState& s = State();
    std::vector<std::thread> runners;
    {
        std::lock_guard<std::mutex> lock(s.bgMutex);
        s.stopping = true;
        s.background.clear();
        // The threads are taken out under the lock but joined outside it, because a runner needs
        // bgMutex to wake up and see the stopping flag.
        runners.swap(s.runners);
    }
    s.bgWake.notify_all();
    for (auto& t : runners) {
        // exit() called on a runner itself cannot wait for that runner.
        if (t.get_id() == std::this_thread::get_id()) t.detach();
        else t.join();
    }
}

void RunnerLoop() {
    QueueState& s = State();
    for (;;) {
        std::function<void()> action;
        {
            std::unique_lock<std::mutex> lock(s.bgMutex);
            // The condition is tested before sleeping and after waking, so a notification sent
            // while the runner was busy loses no work and a spurious wake-up does no harm.
            s.bgWake.wait(lock, [&] { return s.stopping || !s.background.empty(); });
            // Stopping wins over queued work: a runner finishes its current action and takes no
            // other.
            if (s.stopping) return;
            action = std::move(s.background.front());
            s.background.pop_front();
        }
        // An exception leaving a thread function would end the process through std::terminate, so
        // it is logged here and the runner carries on.
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("background action failed: ") + e.what());
        } catch (...) {
            Debug::LogError("background action failed");
        }
    }
}
}  // namespace

void MainThreadQueue::Initialize() {
    QueueState& s = State();
    std::lock_guard<std::mutex> lock(s.bgMutex);
    s.initialized = true;
}

bool MainThreadQueue::IsInitialized() {
    QueueState& s = State();
    std::lock_guard<std::mutex> lock(s.bgMutex);
    return s.initialized;
}

void MainThreadQueue::Enqueue(std::function<void()> action) {
    QueueState& s = State();
    std::lock_guard<std::mutex> lock(s.mainMutex);
    s.main.push_back(std::move(action));
}

// Until the limit is reached, a call starts one more runner; after that it only queues the action
// and wakes a runner. Stopping empties the runner list, so the count then starts again from zero.
void MainThreadQueue::RunAsync(std::function<void()> action) {
    QueueState& s = State();
    std::lock_guard<std::mutex> lock(s.bgMutex);
    s.stopping = false;
    s.background.push_back(std::move(action));
    // Registered after State() exists, so it runs before State()'s destructor.
    static const bool atExitRegistered = [] { return std::atexit(StopRunners) == 0; }();
    (void)atExitRegistered;
    // Runners are started on demand, up to the limit.
    if (s.runners.size() < kMaxBackground && s.background.size() > 0) s.runners.emplace_back(RunnerLoop);
    s.bgWake.notify_one();
}

void MainThreadQueue::Drain() {
    QueueState& s = State();
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard<std::mutex> lock(s.mainMutex);
        // Takes the whole batch at once. An action enqueued by one of these waits for the next
        // drain, so one that requeues itself cannot keep this loop going forever.
        actions.swap(s.main);
    }
    for (auto& action : actions) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("main-thread action failed: ") + e.what());
        }
    }
}

size_t MainThreadQueue::PendingMain() {
    QueueState& s = State();
    std::lock_guard<std::mutex> lock(s.mainMutex);
    // Counts only waiting actions; a batch already taken by Drain is not included.
    return s.main.size();
}

void MainThreadQueue::Reset() {
    QueueState& s = State();
    // The runners are joined before the main list is cleared, so what their last actions enqueue
    // is dropped as well.
    StopRunners();
    {
        std::lock_guard<std::mutex> lock(s.bgMutex);
        s.initialized = false;
    }
    {
        std::lock_guard<std::mutex> lock(s.bgMutex);
        s.stopping = false;
    }
    std::lock_guard<std::mutex> lock(s.mainMutex);
    s.main.clear();
}

}  // namespace engine
