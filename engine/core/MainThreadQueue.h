#pragma once
#include <cstddef>
#include <functional>

namespace engine {

// Hand-off from worker threads to the main thread, drained once per frame,
// plus a background runner that runs at most 8 actions at once.
class MainThreadQueue {
public:
    static constexpr size_t kMaxBackground = 8;

    static void Initialize();
    static bool IsInitialized();
    // Any thread: runs on the main thread during the next drain.
    static void Enqueue(std::function<void()> action);
    // Any thread: runs on a background thread; queued while all runners are busy.
    static void RunAsync(std::function<void()> action);
    // Main thread, once per frame.
    static void Drain();
    static size_t PendingMain();
    // Stops the runners (after their current actions) and drops queued work.
    static void Reset();
};

}  // namespace engine
