/*
 * Keeps a shared list of root tweens and steps them once a frame from a hook on the current
 * player. Add puts a tween on the list and holds it for that frame, and Update then moves it until
 * it is killed or nested. Such tweens are skipped at once but leave the list only at the end of
 * Update. Calls that can run callbacks or release tweens work on a copy of the list, or on the
 * list moved out, because that code may change it.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/tween/TweenCore.h"

namespace engine {

struct TweenManager::State {
    std::vector<std::shared_ptr<TweenCore>> tweens;
    Player* player = nullptr;
    uint64_t frame = 0;
    uint32_t seed = 0;
    bool updating = false;
};

TweenManager::State& TweenManager::S() {
    static PerRun<State> s{[] { return State{}; }, [](State&) { Reset(); }};
    return *s;
}

void TweenManager::EnsureHooked() {
    State& s = S();
    Player* p = Player::Current();
    // Remembering the player keeps later calls from adding a second hook, which would make another
    // Update call each frame.
    if (!p || s.player == p) return;
    s.player = p;
    p->AddHook(FramePhase::Tweens, hook_order::kDefault, [] {
        Player* current = Player::Current();
        if (!current) return;
        const TimeState& t = current->time();
        TweenManager::Update(t.deltaTime, t.unscaledDeltaTime);
    });
}

void TweenManager::Add(const std::shared_ptr<TweenCore>& tween) {
    if (!tween) return;
    EnsureHooked();
    tween->HoldThisFrame();
    S().tweens.push_back(tween);
}

void TweenManager::Update(double scaledDt, double unscaledDt) {
    State& s = S();
    // A callback that calls Update again would step tweens twice in one frame.
    if (s.updating) return;
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(s.updating);
    Player* p = Player::Current();
    s.frame = p ? p->time().frameCount : 0;
    // Tweens added while stepping wait for the next frame anyway.
    const size_t count = s.tweens.size();
    // Indexed, with the size tested again, because a callback may grow the list and move its
    // storage, or empty it. The shared copy keeps the tween alive during its step.
    for (size_t i = 0; i < count && i < s.tweens.size(); ++i) {
        std::shared_ptr<TweenCore> tween = s.tweens[i];
        if (tween->killed() || tween->nested()) continue;
        // Tested before playing(), so a paused tween dies with its target too.
        if (!tween->TargetsAlive()) {
            tween->KillSilently();
            continue;
        }
        if (!tween->playing() || tween->heldIn(s.frame)) continue;
        tween->Step(tween->unscaled ? unscaledDt : scaledDt);
    }
    // Removal waits until the loop is done, so indices stay valid while stepping.
    s.tweens.erase(std::remove_if(s.tweens.begin(), s.tweens.end(),
                                  [](const std::shared_ptr<TweenCore>& t) { return t->killed() || t->nested(); }),
                   s.tweens.end());
}

int TweenManager::Complete(const Object* target) {
    if (!target) return 0;
    // Callbacks may add or kill tweens: work on a snapshot.
    auto snapshot = S().tweens;
    int done = 0;
    for (auto& tween : snapshot) {
        if (tween->killed() || tween->nested() || tween->target() != target) continue;
        // Finished and endless tweens would ignore Complete, so they are not counted.
        if (tween->complete() || tween->effectiveLoops() < 0) continue;
        tween->Complete(false);
        ++done;
    }
    return done;
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    auto snapshot = S().tweens;
    int done = 0;
    for (auto& tween : snapshot) {
        if (tween->killed() || tween->nested() || tween->target() != target) continue;
        tween->Kill(complete);
        ++done;
    }
    return done;
}

void TweenManager::KillAll() {
    auto tweens = S().tweens;
    for (auto& tween : tweens)
        if (!tween->killed() && !tween->nested()) tween->KillSilently();
}

// Unlike KillAll this kills nested tweens on the list too. The list is moved out first, so
// anything destroyed by the kills finds it empty. Clearing player makes the next Add hook again.
void TweenManager::Reset() {
    State& s = S();
    auto tweens = std::move(s.tweens);
    s.tweens.clear();
    for (auto& tween : tweens)
        if (!tween->killed()) tween->KillSilently();
    s.player = nullptr;
    s.seed = 0;
}

size_t TweenManager::ActiveCount() {
    size_t n = 0;
    for (auto& tween : S().tweens)
        if (!tween->killed() && !tween->nested()) ++n;
    return n;
}

// A paused tween does not count; one still waiting out its delay does.
bool TweenManager::IsTweening(const Object* target) {
    if (!target) return false;
    for (auto& tween : S().tweens)
        if (!tween->killed() && !tween->nested() && tween->target() == target && tween->playing()) return true;
    return false;
}

// The first seed after a reset is 1, and the same order of calls gives the same seeds.
uint32_t TweenManager::NextSeed() { return ++S().seed; }

}  // namespace engine
