/*
 * Moves a play head over all loops of a tween and turns each move into Render calls and callbacks.
 * Step takes a frame's time, uses up the delay first and passes the rest to GotoFull, which walks
 * loop by loop; the control calls use GotoFull too, with the tween's own callbacks off, and fire
 * the one they need themselves. Any callback may kill or redirect the tween, so control calls
 * raise m_generation, and code that fired a callback stops when the number has changed.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Player.h"

namespace engine {

// A null reference alone could mean no target or a destroyed one; m_hasTarget tells them apart, so
// passing null unties the tween instead of killing it.
void TweenCore::SetTarget(Object* target) {
    m_target = Ref<Object>(target);
    m_hasTarget = target != nullptr;
}

bool TweenCore::TargetsAlive() const { return TargetAlive(); }

// A zero-length tween counts as one loop whatever its options say. Endless looping holds only for
// a root tween; inside a sequence it becomes a single loop, which keeps the length finite.
int64_t TweenCore::effectiveLoops() const {
    if (m_duration <= 0) return 1;
    if (loops < 0) return m_parent ? 1 : -1;
    return std::max(loops, 1);
}

double TweenCore::totalDuration() const {
    int64_t n = effectiveLoops();
    if (n < 0) return std::numeric_limits<double>::infinity();
    return m_duration * static_cast<double>(n);
}

int64_t TweenCore::completedLoops() const {
    if (m_duration <= 0) return m_complete ? 1 : 0;
    int64_t loop;
    double local;
    SplitForward(m_full, loop, local);
    return local >= m_duration ? loop + 1 : loop;
}

// Needs a duration above 0. A position on a loop edge belongs to the loop that starts there,
// except at the very end: with 3 loops of 2 seconds, 4 gives loop 2 at 0, but 6 gives loop 2 at 2.
void TweenCore::SplitForward(double p, int64_t& loop, double& local) const {
    int64_t n = effectiveLoops();
    if (n > 0 && p >= m_duration * static_cast<double>(n)) {
        loop = n - 1;
        local = m_duration;
        return;
    }
    loop = static_cast<int64_t>(std::floor(p / m_duration));
    local = p - static_cast<double>(loop) * m_duration;
    if (local < 0) local = 0;
    // Rounding in the division can leave a full duration here; that is the start of the next loop.
    if (local >= m_duration) {
        ++loop;
        local = 0;
    }
}

// Going back, an edge belongs to the loop that ends there: with loops of 2 seconds, 4 gives loop 1
// at 2, so the walk starts with a loop it can run back through.
void TweenCore::SplitBackward(double p, int64_t& loop, double& local) const {
    SplitForward(p, loop, local);
    if (local <= 0 && loop > 0) {
        --loop;
        local = m_duration;
    }
}

// Returns whether the caller may go on: false once the tween is killed or a control call has
// raised m_generation. The check is made for an empty callback too.
bool TweenCore::Fire(const Callback& callback, uint64_t generation) {
    if (callback) {
        Callback copy = callback;  // the callback may replace itself
        copy();
    }
    return !m_killed && m_generation == generation;
}

// Passes through each loop between the old and new position instead of jumping. With loops of 1
// second, going from 0.5 to 2.25 renders 0.5 to 1, 0 to 1 and 0 to 0.25, with onStepComplete after
// the first two. m_full is updated before each callback, so the callback reads the edge just
// reached.
void TweenCore::GotoFull(double to, bool forward, bool fireOwn, bool fireInner) {
    if (m_killed) return;
    auto self = shared_from_this();  // a callback may drop the last handle
    const double total = totalDuration();
    to = std::clamp(to, 0.0, total);
    if (!m_started) {
        m_started = true;
        Startup();
        if (m_killed) return;
    }
    const uint64_t generation = m_generation;
    // With own callbacks off this reports true, so the walk carries on.
    auto fire = [&](const Callback& cb) { return !fireOwn || Fire(cb, generation); };
    const double from = m_full;

    if (m_duration <= 0) {
        // Zero length: moving forward shows the end, moving back the start.
        m_full = 0;
        if (forward) {
            Render(0, 0, 0, true, fireInner);
            if (m_killed || m_complete) return;
            m_complete = true;
            if (!fire(onStepComplete)) return;
            fire(onComplete);
        } else {
            Render(0, 0, 0, false, fireInner);
            if (m_killed || !m_complete) return;
            m_complete = false;
            fire(onRewind);
        }
        return;
    }

    const int64_t n = effectiveLoops();
    if (to > from || (to == from && forward)) {
        int64_t loop;
        double local;
        SplitForward(from, loop, local);
        while (true) {
            const double loopStart = static_cast<double>(loop) * m_duration;
            // A target exactly on an inner edge does not stop here: the loop is finished and its
            // callback fired, then the next loop is rendered at 0. The last loop has no successor
            // and stops at its end.
            if (to < loopStart + m_duration || loop == n - 1) {
                Render(loop, local, std::clamp(to - loopStart, 0.0, m_duration), true, fireInner);
                if (m_killed) return;
                m_full = to;
                break;
            }
            Render(loop, local, m_duration, true, fireInner);
            if (m_killed) return;
            m_full = loopStart + m_duration;
            if (!fire(onStepComplete)) return;
            ++loop;
            local = 0;
        }
        // The walk breaks out of the last loop before its onStepComplete, so that is fired here.
        // Testing m_complete keeps a second move to the end from firing it again.
        if (n > 0 && m_full >= total && !m_complete) {
            m_complete = true;
            if (!fire(onStepComplete)) return;
            fire(onComplete);
        }
    } else {
        int64_t loop;
        double local;
        SplitBackward(from, loop, local);
        while (true) {
            const double loopStart = static_cast<double>(loop) * m_duration;
            if (to > loopStart || loop == 0) {
                Render(loop, local, std::clamp(to - loopStart, 0.0, m_duration), false, fireInner);
                if (m_killed) return;
                m_full = to;
                break;
            }
            Render(loop, local, 0, false, fireInner);
            if (m_killed) return;
            m_full = loopStart;
            if (!fire(onStepComplete)) return;
            --loop;
            local = m_duration;
        }
        const bool wasComplete = m_complete;
        if (m_full < total) m_complete = false;
        // Fires only on arrival at the start, not when the head already stood there.
        if (m_full <= 0 && (from > 0 || wasComplete)) fire(onRewind);
    }
}

// Ten steps of 0.1 sum to just under 1; without the snap, a loop of 1 second would end a frame
// late.
double TweenCore::SnapToLoopEdge(double p) const {
    // Frame times summed in floating point land a hair short of an edge they meet exactly.
    constexpr double kEpsilon = 1e-9;
    if (m_duration <= 0) return p;
    double edge = std::round(p / m_duration) * m_duration;
    return std::fabs(p - edge) < kEpsilon ? edge : p;
}

void TweenCore::Step(double dt) {
    // Written as !(dt >= 0) so that NaN is turned away along with negative times.
    if (m_killed || !m_playing || m_parent || !(dt >= 0)) return;
    auto self = shared_from_this();
    // The delay is read at the first step, so one set after creation still counts.
    if (m_delayLeft < 0) m_delayLeft = delay;
    if (m_delayLeft > 0) {
        if (dt < m_delayLeft) {
            m_delayLeft -= dt;
            return;
        }
        dt -= m_delayLeft;  // the rest of the frame goes to the tween
        m_delayLeft = 0;
    }
    const uint64_t generation = m_generation;
    if (m_playPending) {
        m_playPending = false;
        if (!Fire(onPlay, generation)) return;
    }
    GotoFull(SnapToLoopEdge(m_backwards ? m_full - dt : m_full + dt), !m_backwards, true, true);
    // A callback killed the tween or took control of it; the state it left must not be overwritten
    // below.
    if (m_killed || m_generation != generation) return;
    if (!m_backwards && m_complete) {
        m_playing = false;
        // Only a forward finish kills. A tween played back to its start just stops and can be
        // played again.
        if (autoKill) Kill(false);
    } else if (m_backwards && m_full <= 0 && !m_complete) {
        m_playing = false;
    }
}

bool TweenCore::controllable(const char* what) const {
    if (m_killed) return false;
    if (m_parent) {
        Debug::LogWarning(std::string("tween: ") + what + " ignored on a tween inside a sequence");
        return false;
    }
    return true;
}

// Without a current player there is no frame number to hold for, so the tween is not held.
void TweenCore::HoldThisFrame() {
    if (Player* p = Player::Current()) {
        m_held = true;
        m_holdFrame = p->time().frameCount;
    }
}

void TweenCore::Play() {
    if (!controllable("Play") || m_playing) return;
    // A finished tween has nowhere to go forwards, but one set to run backwards may leave its end.
    if (m_complete && !m_backwards) return;
    ++m_generation;
    m_playing = true;
    m_playPending = true;
    HoldThisFrame();
}

void TweenCore::Pause() {
    if (!controllable("Pause") || !m_playing) return;
    ++m_generation;
    m_playing = false;
    m_playPending = false;
    Fire(onPause, m_generation);
}

void TweenCore::PlayForward() {
    if (!controllable("PlayForward")) return;
    if (m_complete) {
        // Already at the end: show it again and answer at once, so a caller waiting on the
        // callback is not left waiting forever.
        ++m_generation;
        m_backwards = false;
        m_playing = false;
        // Own callbacks are off and m_complete is already set, so this only renders the end;
        // onComplete is fired by hand below.
        GotoFull(totalDuration(), true, false, false);
        Fire(onComplete, m_generation);
        return;
    }
    if (m_playing && !m_backwards) return;
    ++m_generation;
    m_backwards = false;
    if (!m_playing) {
        m_playing = true;
        m_playPending = true;
        HoldThisFrame();
    }
}

void TweenCore::PlayBackwards() {
    if (!controllable("PlayBackwards")) return;
    if (m_full <= 0 && !m_complete) {
        // Already at the start: the same answer as above, with the rewind callback.
        ++m_generation;
        m_backwards = true;
        m_playing = false;
        if (m_started) GotoFull(0, false, false, false);
        Fire(onRewind, m_generation);
        return;
    }
    if (m_playing && m_backwards) return;
    ++m_generation;
    m_backwards = true;
    if (!m_playing) {
        m_playing = true;
        m_playPending = true;
        HoldThisFrame();
    }
}

void TweenCore::Restart(bool includeDelay) {
    if (!controllable("Restart")) return;
    ++m_generation;
    // A tween that has not moved is left alone, so its start values are not captured early.
    // m_complete is tested as well because a zero-length tween stays at position 0 even when
    // finished.
    if (m_started && (m_full > 0 || m_complete)) GotoFull(0, false, false, false);
    m_complete = false;
    m_backwards = false;
    if (includeDelay) m_delayLeft = delay;
    m_playing = true;
    m_playPending = true;
    HoldThisFrame();
}

void TweenCore::Rewind(bool includeDelay) {
    if (!controllable("Rewind")) return;
    ++m_generation;
    const bool moved = m_started && (m_full > 0 || m_complete);
    if (moved) GotoFull(0, false, false, false);
    m_complete = false;
    m_backwards = false;
    m_playing = false;
    m_playPending = false;
    // Without includeDelay, whatever is left of the delay stays as it is.
    if (includeDelay) m_delayLeft = delay;
    if (moved) Fire(onRewind, m_generation);
}

// Endless tweens have no end to jump to and are turned away. The jump skips the remaining delay
// and fires onComplete once, without onStepComplete for the loops it passes.
void TweenCore::Complete(bool withInnerCallbacks) {
    if (!controllable("Complete") || m_complete || effectiveLoops() < 0) return;
    ++m_generation;
    const uint64_t generation = m_generation;
    auto self = shared_from_this();
    m_delayLeft = 0;
    m_backwards = false;
    GotoFull(totalDuration(), true, false, withInnerCallbacks);
    if (m_killed || m_generation != generation) return;
    m_complete = true;
    m_playing = false;
    m_playPending = false;
    if (!Fire(onComplete, generation)) return;
    if (autoKill) Kill(false);
}

void TweenCore::Kill(bool complete) {
    if (m_killed) return;
    if (m_parent) {
        Debug::LogWarning("tween: Kill ignored on a tween inside a sequence");
        return;
    }
    if (complete) {
        auto self = shared_from_this();
        Complete(false);
        // Complete may have killed it already through autoKill. If Complete did nothing, as for an
        // endless tween, the kill below still happens.
        if (m_killed) return;
    }
    KillSilently();
}

// Fires no callback. Raising m_generation also stops a step that is under way.
void TweenCore::KillSilently() {
    m_killed = true;
    m_playing = false;
    ++m_generation;
    Release();
}

// A callback that captured a handle to its own tween forms a reference cycle; clearing it lets the
// tween be freed.
void TweenCore::Release() {
    onPlay = onPause = onComplete = onRewind = onStepComplete = nullptr;
}

}  // namespace engine
