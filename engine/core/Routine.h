#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

// Anything a routine can wait on until it reports done (bundle loads, web requests...).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    virtual float progress() const { return isDone() ? 1.f : 0.f; }
};

// Awaitables. One co_await per statement (GCC 12). GCC 12 also destroys a temporary operand of
// co_await twice, so awaitables that own resources (Until, While, shared operations) must be named:
//     engine::Until ready{[flag] { return *flag; }};
//     co_await ready;
// The rvalue forms are deleted, so a temporary does not compile.
struct NextFrame {};
struct Seconds {  // scaled game time: a time scale of 0 holds it
    double seconds;
};
struct RealSeconds {
    double seconds;
};
struct Until {
    std::function<bool()> condition;
};
struct While {
    std::function<bool()> condition;
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : m_id(id) {}
    uint64_t id() const { return m_id; }
    bool valid() const { return m_id != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    uint64_t m_id = 0;
};

enum class WaitKind : uint8_t { None, NextFrame, ScaledTime, RealTime, Until, While, Routine, Async };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    uint64_t frame = 0;     // earliest frame to resume
    double deadline = 0;    // for the timed kinds
    uint64_t routine = 0;   // for Routine
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;
};

// The coroutine type of frame-stepped tasks. Created suspended; started by a behaviour.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;  // a nested routine to start
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(Seconds s);
        std::suspend_always await_transform(RealSeconds s);
        std::suspend_always await_transform(Until& u);
        std::suspend_always await_transform(While& w);
        void await_transform(Until&&) = delete;
        void await_transform(While&&) = delete;
        std::suspend_always await_transform(Routine r);
        std::suspend_always await_transform(RoutineHandle h);
        template <class Op>
            requires std::is_base_of_v<AsyncOperation, Op>
        std::suspend_always await_transform(std::shared_ptr<Op>& op) {
            return AwaitOperation(std::static_pointer_cast<AsyncOperation>(op));
        }
        template <class Op>
        void await_transform(std::shared_ptr<Op>&&) = delete;
        std::suspend_always AwaitOperation(std::shared_ptr<AsyncOperation> op);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = o.m_handle;
            o.m_handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }
    Handle Release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(m_handle); }

private:
    Handle m_handle;
};

class Behaviour;

// Runs the routines of one player, once per frame after Update.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;

    RoutineHandle Start(Behaviour* owner, Routine routine, std::string name = {});
    void Step();
    void Stop(RoutineHandle handle);
    void StopNamed(Behaviour* owner, const std::string& name);
    void StopOwnedBy(Behaviour* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    size_t count() const;

private:
    struct Entry {
        uint64_t id = 0;
        Routine::Handle handle;
        Behaviour* owner = nullptr;
        std::string name;
        bool running = false;
        bool stopped = false;
    };
    bool Ready(Entry& entry);
    // Resumes one step; returns false when the entry has ended.
    bool Resume(Entry& entry);
    void Finish(Entry& entry);
    void Compact();

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::unordered_map<uint64_t, Entry*> m_live;
    uint64_t m_nextId = 1;
    bool m_dirty = false;
};

}  // namespace engine
