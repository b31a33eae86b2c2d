#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,  // each loop starts again from the start values
    Yoyo,     // every other loop runs back to the start
};

class SequenceCore;

// The play state shared by value tweens and sequences; reached through the Tween and Sequence
// handles. Positions are kept in double seconds over all loops, so a frame's leftover time runs on
// into the next loop and long loops do not drift.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    using Callback = std::function<void()>;
    virtual ~TweenCore() = default;

    // Options.
    Ease ease = kDefaultEase;
    int loops = 1;  // -1 runs without end (once inside a sequence)
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    double delay = 0;
    bool unscaled = false;  // runs on real time, ignoring the time scale
    bool relative = false;  // the end value is added to the start value
    Callback onPlay, onPause, onComplete, onRewind, onStepComplete;

    // A target already destroyed makes the tween die at its first frame.
    void SetTarget(Object* target);
    Object* target() const { return m_target.get(); }
    bool hasTarget() const { return m_hasTarget; }
    // False once the target (or, for a sequence, any nested target) is gone.
    virtual bool TargetsAlive() const;

    bool killed() const { return m_killed; }
    bool playing() const { return m_playing && !m_killed; }
    bool complete() const { return m_complete; }
    bool backwards() const { return m_backwards; }
    bool started() const { return m_started; }
    bool nested() const { return m_parent != nullptr; }
    double duration() const { return m_duration; }  // one loop
    double totalDuration() const;                   // all loops; infinity when endless
    double position() const { return m_full; }      // over all loops
    int64_t completedLoops() const;

    // Control; ignored once killed, and on a tween that a sequence owns.
    void Play();
    void Pause();
    void PlayForward();
    void PlayBackwards();
    void Restart(bool includeDelay);
    void Rewind(bool includeDelay);
    void Complete(bool withInnerCallbacks);
    void Kill(bool complete);

    // One frame of play for a root tween.
    void Step(double dt);
    // Moves the play head to a position over all loops. forward picks the side at points that
    // are both (the end of a zero-length tween); fireOwn and fireInner allow this tween's own
    // callbacks and those of what it contains.
    void GotoFull(double position, bool forward, bool fireOwn, bool fireInner);

    // Holds a tween for the frame in which it is created or set playing: it starts moving with
    // the next frame's time.
    void HoldThisFrame();
    bool heldIn(uint64_t frame) const { return m_held && m_holdFrame == frame; }

protected:
    // Captures the start values, on the first move.
    virtual void Startup() {}
    // Shows one loop at a local position (0..duration), coming from another in the same loop.
    virtual void Render(int64_t loop, double from, double to, bool towardsEnd, bool fire) = 0;
    // Drops what the tween holds (getters, setters, nested tweens) once killed.
    virtual void Release();

    bool mirrored(int64_t loop) const { return loopType == LoopType::Yoyo && (loop % 2) != 0; }
    double MirrorLocal(int64_t loop, double local) const { return mirrored(loop) ? m_duration - local : local; }
    bool TargetAlive() const { return !m_hasTarget || m_target.get() != nullptr; }
    int64_t effectiveLoops() const;  // -1 endless

    double m_duration = 0;

private:
    friend class SequenceCore;
    friend class TweenManager;
    bool controllable(const char* what) const;
    bool Fire(const Callback& callback, uint64_t generation);
    void SplitForward(double p, int64_t& loop, double& local) const;
    void SplitBackward(double p, int64_t& loop, double& local) const;
    void KillSilently();
    double SnapToLoopEdge(double p) const;

    Ref<Object> m_target;
    bool m_hasTarget = false;
    bool m_killed = false;
    bool m_playing = true;
    bool m_playPending = true;  // onPlay fires at the first step after becoming playing
    bool m_backwards = false;
    bool m_started = false;
    bool m_complete = false;
    double m_delayLeft = -1;  // below 0: not yet taken from the option
    double m_full = 0;
    bool m_held = false;
    uint64_t m_holdFrame = 0;
    uint64_t m_generation = 0;  // bumped by every control call, so a step sees a callback take over
    SequenceCore* m_parent = nullptr;
};

}  // namespace engine
