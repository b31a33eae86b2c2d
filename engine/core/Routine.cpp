/*
 * Runs coroutines step by step. Awaiting something overwrites the promise's wait, and Step, called
 * from the player's Routines phase, resumes each routine whose wait Ready accepts. Start runs the
 * first step at once; Resume tells whether the routine goes on, and if not, Finish destroys it.
 * m_live maps the ids of unfinished routines, which is how handles and waiting parents learn that
 * one has ended.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Player.h"

namespace engine {

namespace {
// Needs a live player.
const TimeState& Now() { return Player::Current()->time(); }
// The earliest frame a wait can end in: one made in frame 10 gets 11, so even a wait of 0 seconds
// does not resume in the same frame.
uint64_t NextFrameNumber() { return Now().frameCount + 1; }
}  // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = RoutineWait{};
    wait.kind = WaitKind::NextFrame;
    wait.frame = NextFrameNumber();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds s) {
    wait = RoutineWait{};
    wait.kind = WaitKind::ScaledTime;
    wait.frame = NextFrameNumber();
    // Counted in scaled game time, so it stands still while timeScale is 0; RealSeconds uses the
    // unscaled clock.
    wait.deadline = Now().time + s.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RealSeconds s) {
    wait = RoutineWait{};
    wait.kind = WaitKind::RealTime;
    wait.frame = NextFrameNumber();
    wait.deadline = Now().realtimeSinceStartup + s.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Until& u) {
    wait = RoutineWait{};
    wait.kind = WaitKind::Until;
    wait.frame = NextFrameNumber();
    wait.condition = u.condition;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(While& w) {
    wait = RoutineWait{};
    wait.kind = WaitKind::While;
    wait.frame = NextFrameNumber();
    wait.condition = w.condition;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine r) {
    wait = RoutineWait{};
    wait.kind = WaitKind::Routine;
    wait.frame = NextFrameNumber();
    // Takes the coroutine over from r. It is not started here but in Resume, once the parent is
    // suspended.
    child = r.Release();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RoutineHandle h) {
    wait = RoutineWait{};
    wait.kind = WaitKind::Routine;
    wait.frame = NextFrameNumber();
    // If that routine has already ended, its id is not in m_live and the wait is over in the next
    // frame.
    wait.routine = h.id();
    return {};
}

std::suspend_always Routine::promise_type::AwaitOperation(std::shared_ptr<AsyncOperation> op) {
    wait = RoutineWait{};
    wait.kind = WaitKind::Async;
    wait.frame = NextFrameNumber();
    wait.operation = std::move(op);
    return {};
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine, std::string name) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = m_nextId++;
    entry->handle = h;
    entry->owner = owner;
    entry->name = std::move(name);
    Entry* raw = entry.get();
    // Listed before the first step, so the routine can already be found and stopped from within
    // it. The returned handle may name a routine that has ended by then.
    m_entries.push_back(std::move(entry));
    m_live[raw->id] = raw;
    if (owner) ++owner->m_routines;
    RoutineHandle handle(raw->id);
    // The first step runs inside the call that starts the routine.
    if (!Resume(*raw)) Finish(*raw);
    return handle;
}

bool RoutineScheduler::Ready(Entry& e) {
    RoutineWait& w = e.handle.promise().wait;
    const TimeState& t = Now();
    // Tested before the kind, so conditions are not called in the frame that set the wait.
    if (t.frameCount < w.frame) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledTime: return t.time + 1e-9 >= w.deadline;  // summed frame steps drift
        case WaitKind::RealTime: return t.realtimeSinceStartup + 1e-9 >= w.deadline;
        case WaitKind::Until: return !w.condition || w.condition();
        case WaitKind::While: return !w.condition || !w.condition();
        case WaitKind::Routine: return m_live.find(w.routine) == m_live.end();
        case WaitKind::Async: return !w.operation || w.operation->isDone();
    }
    return true;
}

bool RoutineScheduler::Resume(Entry& e) {
    // Makes Stop leave the coroutine alone while it executes, since destroying one that is not
    // suspended is undefined.
    e.running = true;
    e.handle.resume();
    e.running = false;
    auto& promise = e.handle.promise();
    // An exception ends the routine: it is logged here and does not reach the caller of Step.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            Debug::LogError(std::string("Exception in routine: ") + ex.what());
        } catch (...) {
            Debug::LogError("Exception in routine");
        }
        promise.error = nullptr;
        return false;
    }
    if (e.stopped || e.handle.done()) return false;
    if (promise.child) {
        // The child gets the parent's owner, so stopping by owner ends both. Its first step runs
        // here; if it finishes at once, the parent goes on in the next frame.
        Routine child(promise.child);
        promise.child = {};
        RoutineHandle h = Start(e.owner, std::move(child));
        // Entry pointer stays valid: entries are heap-allocated.
        e.handle.promise().wait.routine = h.id();
    }
    return !e.stopped;
}

// Clears the entry before destroying the coroutine, because destructors of its locals may call
// back into the scheduler; a second Finish then returns at once. The entry stays listed until
// Compact, so the indexes in Step hold.
void RoutineScheduler::Finish(Entry& e) {
    if (!e.handle) return;
    m_live.erase(e.id);
    if (e.owner && e.owner->m_routines) --e.owner->m_routines;
    auto h = e.handle;
    e.handle = {};
    e.stopped = true;
    m_dirty = true;
    h.destroy();
}

void RoutineScheduler::Step() {
    // Routines started during the pass have had their first step already and are left for the next
    // one.
    size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *m_entries[i];
        if (!e.handle || e.stopped || e.running) continue;
        if (!Ready(e)) continue;
        if (!Resume(e)) Finish(e);
    }
    if (m_dirty) Compact();
}

void RoutineScheduler::Compact() {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const std::unique_ptr<Entry>& e) { return !e->handle && !e->running; }),
                    m_entries.end());
    m_dirty = false;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = m_live.find(handle.id());
    if (it == m_live.end()) return;
    Entry& e = *it->second;
    if (e.running)
        e.stopped = true;  // ends when its current step returns
    else
        Finish(e);
}

void RoutineScheduler::StopNamed(Behaviour* owner, const std::string& name) {
    // Ids are gathered first, as stopping runs destructors that could change m_entries during the
    // walk.
    std::vector<uint64_t> ids;
    for (auto& e : m_entries)
        if (e->handle && e->owner == owner && e->name == name) ids.push_back(e->id);
    for (auto id : ids) Stop(RoutineHandle(id));
}

void RoutineScheduler::StopOwnedBy(Behaviour* owner) {
    std::vector<uint64_t> ids;
    for (auto& e : m_entries)
        if (e->handle && e->owner == owner) ids.push_back(e->id);
    for (auto id : ids) Stop(RoutineHandle(id));
}

void RoutineScheduler::StopAll() {
    for (auto& e : m_entries)
        if (e->handle && !e->running) Finish(*e);
    m_entries.clear();
    m_live.clear();
}

// True from Start until Finish, also while the routine is only waiting.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return m_live.count(handle.id()) > 0; }

size_t RoutineScheduler::count() const { return m_live.size(); }

}  // namespace engine
