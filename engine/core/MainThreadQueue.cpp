#include "engine/core/MainThreadQueue.h"

#include <condition_variable>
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

void RunnerLoop() {
    QueueState& s = State();
    for (;;) {
        std::function<void()> action;
        {
            std::unique_lock<std::mutex> lock(s.bgMutex);
            s.bgWake.wait(lock, [&] { return s.stopping || !s.background.empty(); });
            if (s.stopping) return;
            action = std::move(s.background.front());
            s.background.pop_front();
        }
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

void MainThreadQueue::RunAsync(std::function<void()> action) {
    QueueState& s = State();
    std::lock_guard<std::mutex> lock(s.bgMutex);
    s.stopping = false;
    s.background.push_back(std::move(action));
    // Runners are started on demand, up to the limit.
    if (s.runners.size() < kMaxBackground && s.background.size() > 0) s.runners.emplace_back(RunnerLoop);
    s.bgWake.notify_one();
}

void MainThreadQueue::Drain() {
    QueueState& s = State();
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard<std::mutex> lock(s.mainMutex);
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
    return s.main.size();
}

void MainThreadQueue::Reset() {
    QueueState& s = State();
    std::vector<std::thread> runners;
    {
        std::lock_guard<std::mutex> lock(s.bgMutex);
        s.stopping = true;
        s.background.clear();
        runners.swap(s.runners);
        s.initialized = false;
    }
    s.bgWake.notify_all();
    for (auto& t : runners) t.join();
    {
        std::lock_guard<std::mutex> lock(s.bgMutex);
        s.stopping = false;
    }
    std::lock_guard<std::mutex> lock(s.mainMutex);
    s.main.clear();
}

}  // namespace engine
