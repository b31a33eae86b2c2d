#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class GameObject;
class Component;
class Behaviour;

// The frame, in order. Each phase runs the player's own step for it (if any), then the hooks that
// joined it, by their order and then in the order they were added. The player's steps: Update runs
// the Starts of new behaviours and then Update; Routines steps the routines; LateUpdate; MainQueue
// drains the main-thread queue; EndOfFrame runs the end-of-frame actions and deferred destruction.
enum class FramePhase {
    Input,        // the frame's pointer and key events are taken
    Network,      // web transfers are polled and finish
    EventSystem,  // the UI's event system sends pointer events
    Update,
    Routines,
    LateUpdate,
    Animation,    // animation components sample their clips
    Tweens,       // tweens step
    MainQueue,
    EndOfFrame,
    Layout,      // canvases are laid out
    Gui,         // the immediate-mode GUI pass
    Render,      // drawing
    AfterFrame,  // observers of the finished frame (walkthrough replays)
};
inline constexpr int kFramePhaseCount = static_cast<int>(FramePhase::AfterFrame) + 1;

// Orders within a phase, where they matter (lower runs first).
namespace hook_order {
inline constexpr int kDefault = 0;
// Input: the frame's input is taken first; a focused text field then reads it (typing, a press
// elsewhere ends the edit); a fixed-step run then waits for background loads.
inline constexpr int kInputTake = 0;
inline constexpr int kInputFieldEndEdit = 50;
inline constexpr int kWaitForLoads = 100;
}  // namespace hook_order

// Runs the one world: objects, frames, routines, deferred destruction.
class Player {
public:
    explicit Player(std::unique_ptr<Clock> clock = std::make_unique<FixedStepClock>());
    ~Player();
    Player(const Player&) = delete;

    // The live player; the engine's static calls read it.
    static Player* Current();

    void Frame();
    void RunFrames(uint64_t count);

    TimeState& time() { return m_time; }
    Clock& clock() { return *m_clock; }
    RoutineScheduler& routines() { return m_routines; }

    using HookId = uint64_t;
    // A hook added while its own phase runs joins the same pass when its place is still ahead.
    HookId AddHook(FramePhase phase, int order, std::function<void()> hook);
    HookId AddHook(FramePhase phase, std::function<void()> hook) {
        return AddHook(phase, hook_order::kDefault, std::move(hook));
    }
    void RemoveHook(HookId id);

    // Runs in the EndOfFrame phase (after routines, tweens and the main-thread queue), once.
    void AtEndOfFrame(std::function<void()> action);

    // Destroys the loaded scene's roots at once (kept objects stay), then builds the new one.
    void LoadScene(const std::function<void()>& build);

    void SetPaused(bool paused);
    bool paused() const { return m_paused; }
    void Quit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }

    // Functions run when a player is torn down, so static state does not leak into the next one.
    // State that lives for one run is an engine::PerRun (engine/core/PerRun.h), which registers here.
    static void AddStaticReset(std::function<void()> reset);

    // Scene tree access for the engine's own lookups.
    const std::vector<GameObject*>& roots(int scene) const { return m_roots[scene]; }
    std::vector<GameObject*> AllRoots() const;
    size_t objectCount() const { return m_objects.size(); }

private:
    friend class GameObject;
    friend class Behaviour;

    // A root of the loaded scene, unless a parent is given (the caller links it there).
    GameObject* NewObject(std::string name, GameObject* parent = nullptr);
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);
    void RegisterBehaviour(Behaviour* behaviour);
    void UnregisterBehaviour(Behaviour* behaviour);
    // A destroyed behaviour's entry reads as null through its handle, so unregistering never
    // searches this list.
    void QueueStart(Behaviour* behaviour);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void RunPhaseStep(FramePhase phase);
    void RunHooks(FramePhase phase);
    void RunStarts();
    void RunUpdates(bool late);
    void RunDeferredDestroys();
    void CompactBehaviours();

    std::unique_ptr<Clock> m_clock;
    TimeState m_time;
    double m_lastTick = 0;
    RoutineScheduler m_routines;

    std::vector<std::unique_ptr<GameObject>> m_objects;  // each object knows its slot
    std::vector<std::unique_ptr<Object>> m_graveyard;  // destroyed this frame, freed at its end
    std::vector<GameObject*> m_roots[2];
    std::vector<Behaviour*> m_behaviours;
    size_t m_deadBehaviours = 0;
    std::vector<Ref<Behaviour>> m_pendingStart;
    struct QueuedDestroy {
        std::shared_ptr<ObjectLife> life;
        bool isObject;  // a game object, else a component
    };
    std::vector<QueuedDestroy> m_destroyQueue;
    std::vector<std::function<void()>> m_endOfFrame;

    struct Hook {
        HookId id;
        int order;
        std::function<void()> fn;
    };
    std::vector<Hook> m_hooks[kFramePhaseCount];  // each sorted by order, then by id
    int m_runningPhase = -1;
    size_t m_runningIndex = 0;
    HookId m_nextHook = 1;

    bool m_paused = false;
    bool m_quit = false;
    bool m_tearingDown = false;
};

}  // namespace engine
