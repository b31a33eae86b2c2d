/*
 * Runs one player at a time: a frame advances the clock values, then steps through the phases in
 * order, doing each phase's built-in work before its hooks. The player owns the scene objects
 * through one list. Destruction takes an object out of the tree and that list and parks it in a
 * graveyard, which is cleared once the deferred destroys are done, so pointers held during the
 * frame can still be tested. Teardown destroys the objects, flushes file writes and then runs the
 * registered resets, which stay registered for the next player.
 */
#include "engine/core/Player.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/FileIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PerRun.h"

namespace engine {

namespace {
Player* g_current = nullptr;

// A throwing behaviour is logged and the frame goes on, as the engine does for script errors.
template <class F>
void Guarded(const char* phase, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in ") + phase + ": " + e.what());
    } catch (...) {
        Debug::LogError(std::string("Exception in ") + phase);
    }
}

// Searched from the back: children and roots are often destroyed last-to-first.
void EraseFromBack(std::vector<GameObject*>& list, GameObject* object) {
    auto it = std::find(list.rbegin(), list.rend(), object);
    // A reverse iterator's base() points one element further on, hence the std::next: in [A, B, C]
    // with B found, it.base() is C and std::next(it).base() is B.
    if (it != list.rend()) list.erase(std::next(it).base());
}

// Never destroyed: per-run objects with static storage unregister during exit.
struct ResetList {
    std::mutex mutex;
    // Ids handed out are index + 1, so entries must not be erased or shifted.
    std::vector<std::function<void()>> entries;  // a removed entry stays as an empty slot
};
ResetList& Resets() {
    static ResetList* list = new ResetList;
    return *list;
}
// The caller must hold the list's mutex. The first entry gets id 1, which leaves 0 to mean "not
// registered" in a PerRun's slot.
uint64_t AddReset(std::function<void()> reset) {
    ResetList& list = Resets();
    list.entries.push_back(std::move(reset));
    return list.entries.size();
}
}  // namespace

namespace detail {
void RegisterRunReset(std::atomic<uint64_t>& slot, std::function<void()> reset) {
    std::lock_guard<std::mutex> lock(Resets().mutex);
    // PerRun::get tests the slot without the lock, so two threads can both arrive here; the second
    // finds the id and leaves.
    if (slot.load(std::memory_order_relaxed)) return;
    slot.store(AddReset(std::move(reset)), std::memory_order_release);
}

void UnregisterRunReset(std::atomic<uint64_t>& slot) {
    ResetList& list = Resets();
    std::lock_guard<std::mutex> lock(list.mutex);
    // A slot that was never registered yields 0 and nothing happens; id 3 empties entries[2].
    uint64_t id = slot.exchange(0);
    if (id && id <= list.entries.size()) list.entries[id - 1] = nullptr;
}
}  // namespace detail

Player::Player(std::unique_ptr<Clock> clock) : m_clock(std::move(clock)) {
    // Throwing before g_current is assigned leaves the running player in place, as the destructor
    // does not run for a player whose constructor threw.
    if (g_current) throw std::logic_error("only one engine player may run at a time");
    g_current = this;
    MainThreadQueue::Reset();
}

Player::~Player() {
    m_tearingDown = true;
    // Kept objects (scene 1) go before those of the loaded scene, and within each the newest root
    // goes first. The root list is copied because DestroyObjectNow removes from it.
    for (int scene = 1; scene >= 0; --scene) {
        auto roots = m_roots[scene];
        // Destroyed objects stay in memory until the graveyard is cleared.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            if (!(*it)->IsDestroyed()) DestroyObjectNow(*it);
    }
    m_routines.StopAll();
    m_graveyard.clear();
    // The run's saves are on disk before anything of it goes.
    FlushFileWrites();
    MainThreadQueue::Reset();
    // Taken one at a time, so a reset may register others (they run too) and other threads may
    // register theirs meanwhile.
    ResetList& list = Resets();
    for (size_t i = 0;; ++i) {
        std::function<void()> reset;
        {
            std::lock_guard<std::mutex> lock(list.mutex);
            if (i >= list.entries.size()) break;
            // Copied out so that the call happens without the lock; a reset that registers another
            // would otherwise deadlock on the same mutex.
            reset = list.entries[i];
        }
        if (reset) reset();
    }
    // Cleared last, so handlers and resets that run during teardown still find the player through
    // Current().
    g_current = nullptr;
}

Player* Player::Current() { return g_current; }

// The id is dropped, so the entry cannot be removed and runs at the teardown of each later player
// too. Register once per process, as KeyState does with its flag; a second call would run the
// reset twice.
void Player::AddStaticReset(std::function<void()> reset) {
    std::lock_guard<std::mutex> lock(Resets().mutex);
    AddReset(std::move(reset));
}

void Player::Frame() {
    double now = m_clock->Tick();
    // A long stall is cut, not caught up later, and a clock that steps back gives 0. With a
    // maximum of 0.1 and a timeScale of 0.5, ticks at 5.0 and 5.5 give unscaled 0.1 and deltaTime
    // 0.05, while realtimeSinceStartup still reads 5.5.
    double unscaled = std::clamp(now - m_lastTick, 0.0, m_time.maximumDeltaTime);
    m_lastTick = now;
    m_time.unscaledDeltaTime = unscaled;
    m_time.deltaTime = unscaled * m_time.timeScale;
    m_time.time += m_time.deltaTime;
    m_time.unscaledTime += unscaled;
    m_time.realtimeSinceStartup = now;
    // Counted before the phases run, so a back key pushed during frame 7, or just after it, is
    // stored as 8 and seen throughout frame 8.
    ++m_time.frameCount;

    for (int i = 0; i < kFramePhaseCount; ++i) {
        auto phase = static_cast<FramePhase>(i);
        RunPhaseStep(phase);
        RunHooks(phase);
    }
}

void Player::RunFrames(uint64_t count) {
    for (uint64_t i = 0; i < count && !m_quit; ++i) Frame();
}

void Player::RunPhaseStep(FramePhase phase) {
    switch (phase) {
        case FramePhase::Update:
            // Starts come first, so a behaviour is started before its first Update.
            RunStarts();
            RunUpdates(false);
            break;
        case FramePhase::Routines: m_routines.Step(); break;
        case FramePhase::LateUpdate: RunUpdates(true); break;
        case FramePhase::MainQueue: MainThreadQueue::Drain(); break;
        case FramePhase::EndOfFrame: {
            // Taken out first, so an action added by a running one waits for the next frame's end.
            // Destroys follow the actions, so what these queue still goes this frame.
            auto endOfFrame = std::move(m_endOfFrame);
            m_endOfFrame.clear();
            for (auto& action : endOfFrame) Guarded("end of frame", action);
            RunDeferredDestroys();
            break;
        }
        default: break;
    }
}

Player::HookId Player::AddHook(FramePhase phase, int order, std::function<void()> hook) {
    int p = static_cast<int>(phase);
    auto& list = m_hooks[p];
    // upper_bound keeps equal orders in the sequence they were added: with orders 0, 10, 10, 20 a
    // new 10 lands at index 3.
    auto at = std::upper_bound(list.begin(), list.end(), order, [](int o, const Hook& h) { return o < h.order; });
    size_t index = static_cast<size_t>(at - list.begin());
    list.insert(at, {m_nextHook, order, std::move(hook)});
    // Behind the running hook: it waits for the next frame, and the running one keeps its place.
    if (m_runningPhase == p && index <= m_runningIndex) ++m_runningIndex;
    return m_nextHook++;
}

// Only the function is emptied, since erasing could shift entries under a running RunHooks; that
// method sweeps the empty ones after its loop.
void Player::RemoveHook(HookId id) {
    for (auto& list : m_hooks)
        for (auto& h : list)
            if (h.id == id) h.fn = nullptr;
}

void Player::RunHooks(FramePhase phase) {
    int p = static_cast<int>(phase);
    auto& list = m_hooks[p];
    if (list.empty()) return;
    m_runningPhase = p;
    for (m_runningIndex = 0; m_runningIndex < list.size(); ++m_runningIndex)
        if (list[m_runningIndex].fn) {
            auto fn = list[m_runningIndex].fn;  // a hook may add hooks
            Guarded("frame hook", fn);
        }
    m_runningPhase = -1;
    list.erase(std::remove_if(list.begin(), list.end(), [](const Hook& h) { return !h.fn; }), list.end());
}

void Player::AtEndOfFrame(std::function<void()> action) { m_endOfFrame.push_back(std::move(action)); }

void Player::RunStarts() {
    // Starts queued while starting run in this same pass.
    for (size_t i = 0; i < m_pendingStart.size(); ++i) {
        Behaviour* b = m_pendingStart[i].get();
        // A behaviour that is not enabled at this point is skipped and still leaves the list
        // below, so it has to be queued again to be started.
        if (!b || b->m_started || !b->m_enableCalled) continue;
        // Set before the call, so a Start that throws is not repeated and the behaviour goes on to
        // receive updates.
        b->m_started = true;
        Guarded("Start", [b] { b->Start(); });
    }
    m_pendingStart.clear();
}

void Player::QueueStart(Behaviour* behaviour) { m_pendingStart.emplace_back(behaviour); }

void Player::RunUpdates(bool late) {
    // The count is fixed on entry, so behaviours registered during the pass wait for a later one.
    // Those unregistered meanwhile leave a null in their slot, which keeps the indexes steady.
    size_t count = m_behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = m_behaviours[i];
        if (!b || !b->m_enableCalled || !b->m_started) continue;
        if (late)
            Guarded("LateUpdate", [b] { b->LateUpdate(); });
        else
            Guarded("Update", [b] { b->Update(); });
    }
}

void Player::RegisterBehaviour(Behaviour* b) {
    if (!b->m_frameCalls) return;
    b->m_slot = m_behaviours.size();
    m_behaviours.push_back(b);
}

void Player::UnregisterBehaviour(Behaviour* b) {
    // The pointer test makes a repeated call, or one for a behaviour that was never listed, do
    // nothing. DestroyObjectNow relies on this, as it also passes components that were already
    // destroyed.
    if (b->m_slot < m_behaviours.size() && m_behaviours[b->m_slot] == b) {
        m_behaviours[b->m_slot] = nullptr;
        ++m_deadBehaviours;
    }
    b->m_slot = static_cast<size_t>(-1);
}

// Closes the gaps while keeping the update order: [A, null, C] becomes [A, C] and C's slot changes
// from 2 to 1. It must not run inside a loop over m_behaviours, which would then skip or overrun
// entries.
void Player::CompactBehaviours() {
    size_t out = 0;
    for (size_t i = 0; i < m_behaviours.size(); ++i) {
        Behaviour* b = m_behaviours[i];
        if (!b) continue;
        b->m_slot = out;
        m_behaviours[out++] = b;
    }
    m_behaviours.resize(out);
    m_deadBehaviours = 0;
}

GameObject* Player::NewObject(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->m_objectSlot = m_objects.size();
    m_objects.push_back(std::move(object));
    if (!parent) AddRoot(raw);
    return raw;
}

// The list is chosen by the object's current scene, so an object has to leave its old list before
// m_scene changes, or RemoveRoot will look in the wrong one.
void Player::AddRoot(GameObject* object) { m_roots[object->m_scene].push_back(object); }

void Player::RemoveRoot(GameObject* object) {
    EraseFromBack(m_roots[object->m_scene], object);
}

std::vector<GameObject*> Player::AllRoots() const {
    std::vector<GameObject*> all(m_roots[0]);
    all.insert(all.end(), m_roots[1].begin(), m_roots[1].end());
    return all;
}

// The life record is queued instead of the bare pointer, so an object queued twice, or destroyed
// before its turn, is recognised as dead and skipped.
void Player::QueueDestroy(GameObject* object) { m_destroyQueue.push_back({object->Life(), true}); }
void Player::QueueDestroy(Component* component) { m_destroyQueue.push_back({component->Life(), false}); }

void Player::RunDeferredDestroys() {
    // Destruction may queue more destruction: keep going until the queue is empty.
    while (!m_destroyQueue.empty()) {
        auto queue = std::move(m_destroyQueue);
        m_destroyQueue.clear();
        for (auto& entry : queue) {
            ObjectLife& life = *entry.life;
            if (!life.alive || !life.object) continue;
            if (entry.isObject)
                DestroyObjectNow(static_cast<GameObject*>(life.object));
            else
                DestroyComponentNow(static_cast<Component*>(life.object));
        }
    }
    m_graveyard.clear();
    // Compacts only when more than 64 slots are dead and they exceed a quarter of the list: 65
    // dead of 200 qualifies (260 > 200), 65 of 300 does not.
    if (m_deadBehaviours > 64 && m_deadBehaviours * 4 > m_behaviours.size()) CompactBehaviours();
}

// Works in passes over the subtree: disable behaviours, tell components they are being destroyed,
// unlink the top object, then move each object to the graveyard. Handlers can change the tree in
// the first two passes, so the later ones test again for what is already destroyed.
void Player::DestroyObjectNow(GameObject* object) {
    if (object->IsDestroyed()) return;
    // Deactivate first, so the subtree hears OnDisable before OnDestroy.
    std::vector<GameObject*> subtree;
    object->CollectSubtree(subtree);
    for (auto* g : subtree)
        for (size_t i = 0; i < g->m_components.size(); ++i)
            if (auto* b = g->m_components[i]->AsBehaviour()) {
                if (b->m_routines) m_routines.StopOwnedBy(b);
                b->CallDisable();
            }
    // A snapshot, as handlers may add or destroy components. A component destroyed meanwhile stays
    // in memory (in the graveyard) until the end of the frame, so its pointer is safe to test.
    std::vector<Component*> comps;
    for (auto* g : subtree) {
        if (g->IsDestroyed()) continue;
        comps.clear();
        for (auto& c : g->m_components) comps.push_back(c.get());
        for (Component* c : comps)
            if (!c->IsDestroyed()) {
                c->OnDestroying();
                c->MarkDestroyed();
            }
    }
    // Children added by OnDestroy handlers are collected again.
    subtree.clear();
    object->CollectSubtree(subtree);
    if (object->m_parent) {
        EraseFromBack(object->m_parent->m_children, object);
        object->m_parent = nullptr;
    } else {
        RemoveRoot(object);
    }
    for (auto* g : subtree) {
        for (size_t i = 0; i < g->m_components.size(); ++i) {
            Component* c = g->m_components[i].get();
            // Catches components that were added by handlers after the snapshot of their object
            // was taken.
            if (!c->IsDestroyed()) {
                c->OnDestroying();
                c->MarkDestroyed();
            }
            if (auto* b = c->AsBehaviour()) UnregisterBehaviour(b);
        }
        g->MarkDestroyed();
        size_t slot = g->m_objectSlot;
        if (slot < m_objects.size() && m_objects[slot].get() == g) {
            m_graveyard.push_back(std::move(m_objects[slot]));
            // The last object fills the hole, so removal needs no shifting: with 5 objects and
            // slot 1 freed, object 4 moves to slot 1 and its m_objectSlot is updated to match.
            if (slot + 1 < m_objects.size()) {
                m_objects[slot] = std::move(m_objects.back());
                m_objects[slot]->m_objectSlot = slot;
            }
            m_objects.pop_back();
        }
    }
}

void Player::DestroyComponentNow(Component* component) {
    if (component->IsDestroyed()) return;
    component->OnDestroying();
    component->MarkDestroyed();
    GameObject* owner = component->m_gameObject;
    auto& list = owner->m_components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == component) {
            if (auto* b = component->AsBehaviour()) UnregisterBehaviour(b);
            // Ownership moves to the graveyard before the erase, so the component outlives its
            // place in the owner's list and callers can still test the pointer.
            m_graveyard.push_back(std::move(*it));
            list.erase(it);
            break;
        }
}

void Player::LoadScene(const std::function<void()>& build) {
    // Only scene 0 is emptied, so kept objects survive, and the old roots are destroyed before
    // build runs. A null build leaves the loaded scene empty.
    auto roots = m_roots[0];
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (!(*it)->IsDestroyed()) DestroyObjectNow(*it);
    if (build) build();
}

void Player::SetPaused(bool paused) {
    m_paused = paused;
    size_t count = m_behaviours.size();
    // The handlers run before the flush below, so writes they hand over while pausing are covered
    // by it.
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = m_behaviours[i]; b && b->m_enableCalled) b->OnApplicationPause(paused);
    // A paused app may be killed without another word: what it saved must be on disk.
    if (paused) FlushFileWrites();
}

}  // namespace engine
