/*
 * Keeps tweens and callbacks on one timeline and moves them as the playhead moves. Building calls
 * keep the items sorted by start time and stretch the duration. Render maps a loop's local times
 * to inner times through mirroring and ease, and MoveInner then walks the items in the direction
 * of travel. User code may kill the sequence during that walk, so m_killed is tested after each
 * item.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

bool SequenceCore::CanBuild(const char* what) const {
    if (m_killed || m_started || m_parent) {
        Debug::LogWarning(std::string("sequence: ") + what + " ignored once the sequence has started, was killed or was nested");
        return false;
    }
    return true;
}

void SequenceCore::Add(Item item) {
    // upper_bound puts an item after those with the same start, so equal times run in the order
    // they were added.
    auto at = std::upper_bound(m_items.begin(), m_items.end(), item.start,
                               [](double t, const Item& i) { return t < i.start; });
    m_items.insert(at, std::move(item));
}

bool SequenceCore::Place(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!tween) return false;
    if (tween.get() == this || tween->m_parent || tween->m_killed || tween->m_started) {
        Debug::LogWarning("sequence: a tween that is running, killed or already in a sequence cannot be added");
        return false;
    }
    tween->m_parent = this;
    tween->m_playing = false;
    // Stored without the tween's delay, so Join lines up with the placement. Appending at 2 a
    // tween with delay 0.5 and length 1 starts it at 2.5 and ends the sequence at 3.5; a Join then
    // places at 2.
    m_lastPlacement = at;
    Item item;
    item.start = at + std::max(0.0, tween->delay);
    item.tween = tween;
    m_duration = std::max(m_duration, item.start + tween->totalDuration());
    Add(std::move(item));
    return true;
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
    return CanBuild("Append") && Place(m_duration, tween);
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
    return CanBuild("Join") && Place(m_lastPlacement, tween);
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    return CanBuild("Insert") && Place(std::max(0.0, at), tween);
}

bool SequenceCore::AppendInterval(double seconds) {
    if (!CanBuild("AppendInterval")) return false;
    // m_lastPlacement is left alone, so a Join after an interval still lines up with the last
    // tween.
    m_duration += std::max(0.0, seconds);
    return true;
}

bool SequenceCore::AppendCallback(Callback callback) { return InsertCallback(m_duration, std::move(callback)); }

bool SequenceCore::InsertCallback(double at, Callback callback) {
    if (!CanBuild("InsertCallback") || !callback) return false;
    Item item;
    item.start = std::max(0.0, at);
    item.callback = std::move(callback);
    m_duration = std::max(m_duration, item.start);
    Add(std::move(item));
    return true;
}

bool SequenceCore::TargetsAlive() const {
    if (!TargetAlive()) return false;
    for (auto& item : m_items)
        if (item.tween && !item.tween->TargetsAlive()) return false;
    return true;
}

double SequenceCore::InnerAt(int64_t loop, double local) const {
    if (m_duration <= 0) return 0;
    double t = MirrorLocal(loop, local) / m_duration;
    if (ease == Ease::Linear) return std::clamp(t, 0.0, 1.0) * m_duration;
    // Clamped because back and elastic eases overshoot, and the playhead must stay within the
    // timeline.
    return std::clamp(static_cast<double>(Easing::Evaluate(ease, static_cast<float>(t))), 0.0, 1.0) * m_duration;
}

void SequenceCore::Render(int64_t loop, double from, double to, bool towardsEnd, bool fire) {
    const double innerFrom = InnerAt(loop, from);
    const double innerTo = InnerAt(loop, to);
    // A new loop of a restarting sequence begins where the last one ended: put the nested
    // tweens back to their start without a word.
    if (m_inner != innerFrom) {
        MoveInner(m_inner, innerFrom, innerFrom > m_inner, false);
        if (m_killed) return;
    }
    // When both times are equal, as in a sequence of zero length, the direction comes from
    // towardsEnd, flipped on a mirrored loop.
    const bool forward = innerTo > innerFrom || (innerTo == innerFrom && towardsEnd != mirrored(loop));
    MoveInner(innerFrom, innerTo, forward, fire);
}

void SequenceCore::MoveInner(double from, double to, bool forward, bool fire) {
    m_inner = to;
    if (forward) {
        // Callbacks normally fire when start lies in (from, to], which would miss those at 0.
        // m_zeroFired lets them fire once on leaving the start, until a backward move to 0 resets
        // it.
        const bool fromStart = from <= 0 && !m_zeroFired;
        if (from <= 0) m_zeroFired = true;
        for (size_t i = 0; i < m_items.size(); ++i) {
            const Item& item = m_items[i];
            if (item.start > to) break;
            if (!item.tween) {
                bool reached = item.start > from || (fromStart && item.start <= 0);
                if (fire && reached) {
                    // Copied because the callback may kill the sequence, and Release empties
                    // m_items.
                    Callback copy = item.callback;
                    copy();
                }
            } else {
                const double span = item.tween->totalDuration();
                // Skips tweens that ended before this step. One starting at 1 with length 2 goes
                // to 1 when the playhead moves from 0.5 to 2.
                if (item.start + span < from) continue;
                auto tween = item.tween;
                tween->GotoFull(std::clamp(to - item.start, 0.0, span), true, fire, fire);
            }
            if (m_killed) return;
        }
    } else {
        // Runs from last to first so that later tweens are undone before earlier ones. Callbacks
        // do not fire backwards, and tweens that never started have nothing to undo.
        for (size_t i = m_items.size(); i-- > 0;) {
            if (i >= m_items.size()) return;
            const Item& item = m_items[i];
            if (!item.tween || !item.tween->m_started || item.start > from) continue;
            const double span = item.tween->totalDuration();
            if (item.start + span < to) continue;
            auto tween = item.tween;
            tween->GotoFull(std::clamp(to - item.start, 0.0, span), false, fire, fire);
            if (m_killed) return;
        }
        if (to <= 0) m_zeroFired = false;
    }
}

void SequenceCore::Release() {
    TweenCore::Release();
    // The list is moved out first, so m_items is already empty while the nested tweens are killed.
    auto items = std::move(m_items);
    m_items.clear();
    for (auto& item : items)
        if (item.tween && !item.tween->m_killed) item.tween->KillSilently();
}

}  // namespace engine
