#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// What every tween handle offers. Options and control calls return the handle, for chaining.
// A handle is a shared reference: copies control the same tween. Calls on an empty handle or a
// killed tween do nothing.
template <class Self>
class TweenControls {
public:
    bool IsActive() const { return m_core && !m_core->killed(); }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const { return m_core && m_core->playing(); }
    bool IsComplete() const { return m_core && m_core->complete(); }
    bool IsBackwards() const { return m_core && m_core->backwards(); }
    // Seconds of one loop, or of all loops (infinity when endless).
    double Duration(bool includeLoops = true) const {
        return !m_core ? 0 : includeLoops ? m_core->totalDuration() : m_core->duration();
    }
    // Seconds played over all loops (not counting the delay).
    double Elapsed() const { return m_core ? m_core->position() : 0; }
    int64_t CompletedLoops() const { return m_core ? m_core->completedLoops() : 0; }

    Self& SetEase(Ease ease) { return Set([&](TweenCore& c) { c.ease = ease; }); }
    // loops -1 runs without end; not changed once the tween has started or was nested.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return SetBeforeStart([&](TweenCore& c) {
            c.loops = loops == 0 ? 1 : loops;
            c.loopType = type;
        });
    }
    Self& SetDelay(double seconds) { return SetBeforeStart([&](TweenCore& c) { c.delay = seconds; }); }
    Self& SetAutoKill(bool autoKill) { return Set([&](TweenCore& c) { c.autoKill = autoKill; }); }
    // true: runs on real time, unaffected by the time scale.
    Self& SetUnscaled(bool unscaled) { return Set([&](TweenCore& c) { c.unscaled = unscaled; }); }
    // The end value is taken as an offset from the start value.
    Self& SetRelative(bool relative = true) { return SetBeforeStart([&](TweenCore& c) { c.relative = relative; }); }
    // Ties the tween's life to an object, and lets target-wide calls find it.
    Self& SetTarget(Object* target) { return Set([&](TweenCore& c) { c.SetTarget(target); }); }

    // Each replaces the callback set before; an empty function removes it.
    Self& OnPlay(std::function<void()> fn) { return Set([&](TweenCore& c) { c.onPlay = std::move(fn); }); }
    Self& OnPause(std::function<void()> fn) { return Set([&](TweenCore& c) { c.onPause = std::move(fn); }); }
    Self& OnComplete(std::function<void()> fn) { return Set([&](TweenCore& c) { c.onComplete = std::move(fn); }); }
    Self& OnRewind(std::function<void()> fn) { return Set([&](TweenCore& c) { c.onRewind = std::move(fn); }); }
    // At the end of every loop (both directions).
    Self& OnStepComplete(std::function<void()> fn) {
        return Set([&](TweenCore& c) { c.onStepComplete = std::move(fn); });
    }

    Self& Play() { return Do(&TweenCore::Play); }
    Self& Pause() { return Do(&TweenCore::Pause); }
    // Playing towards an end the tween already stands at fires that end's callback at once.
    Self& PlayForward() { return Do(&TweenCore::PlayForward); }
    Self& PlayBackwards() { return Do(&TweenCore::PlayBackwards); }
    Self& Restart(bool includeDelay = true) {
        if (m_core) m_core->Restart(includeDelay);
        return self();
    }
    Self& Rewind(bool includeDelay = true) {
        if (m_core) m_core->Rewind(includeDelay);
        return self();
    }
    // Jumps to the end and fires the completion callback; tweens without end are left alone.
    // withCallbacks also fires the callbacks inside a sequence that the jump passes.
    Self& Complete(bool withCallbacks = false) {
        if (m_core) m_core->Complete(withCallbacks);
        return self();
    }
    void Kill(bool complete = false) {
        if (m_core) m_core->Kill(complete);
    }

    const std::shared_ptr<TweenCore>& core() const { return m_core; }
    bool operator==(const TweenControls& other) const { return m_core == other.m_core; }

protected:
    TweenControls() = default;
    explicit TweenControls(std::shared_ptr<TweenCore> core) : m_core(std::move(core)) {}

    std::shared_ptr<TweenCore> m_core;

private:
    Self& self() { return static_cast<Self&>(*this); }
    template <class F>
    Self& Set(F&& f) {
        if (m_core && !m_core->killed()) f(*m_core);
        return self();
    }
    template <class F>
    Self& SetBeforeStart(F&& f);
    Self& Do(void (TweenCore::*op)()) {
        if (m_core) ((*m_core).*op)();
        return self();
    }
};

void WarnTweenOptionIgnored();

template <class Self>
template <class F>
Self& TweenControls<Self>::SetBeforeStart(F&& f) {
    if (!m_core || m_core->killed()) return self();
    if (m_core->started() || m_core->nested()) {
        WarnTweenOptionIgnored();
        return self();
    }
    f(*m_core);
    return self();
}

// A handle to any tween, sequences included.
class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : TweenControls<Tween>(std::move(core)) {}
};

}  // namespace engine
