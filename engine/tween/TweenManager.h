#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class Object;
class TweenCore;

// Keeps every live root tween and steps them in the player's tween phase. Its state belongs to
// the current player and is dropped when that player is torn down.
class TweenManager {
public:
    // Registers a new tween and holds it for the current frame.
    static void Add(const std::shared_ptr<TweenCore>& tween);

    // One frame for every root tween: scaled ones by scaledDt, real-time ones by unscaledDt.
    // The player's tween phase calls it; benchmarks may too.
    static void Update(double scaledDt, double unscaledDt);

    // Completes every live tween whose target is this object (those without end are left);
    // returns how many were completed.
    static int Complete(const Object* target);
    // Kills every tween of this target, completing it first when asked; returns how many.
    static int Kill(const Object* target, bool complete = false);
    // Kills every tween without callbacks.
    static void KillAll();

    // Live root tweens (playing or kept).
    static size_t ActiveCount();
    static bool IsTweening(const Object* target);

    // Seeds for shakes, counted from the start of each player, so runs repeat.
    static uint32_t NextSeed();

private:
    struct State;
    static State& S();
    static void EnsureHooked();
    static void Reset();
};

}  // namespace engine
