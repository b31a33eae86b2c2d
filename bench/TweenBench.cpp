/*
 * Times one tween update over many endless tweens against a loop that eases and sets the same
 * number of values by hand. Each target gets a tween and a matching setter, duration and elapsed
 * time, held at the same index for the reference loop.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/tween/Tweens.h"
#include "Reference.h"

namespace {

class Mover : public engine::Behaviour {
public:
    float x = 0;
};

// One frame of 10,000 running tweens, each on its own target, looping so none finishes, against a
// plain loop handing each target its eased value through a setter.
void BM_TweenFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Player player;
    std::vector<std::function<void(float)>> setters;
    std::vector<double> elapsed(static_cast<size_t>(count), 0), durations;
    for (int i = 0; i < count; ++i) {
        auto* m = engine::GameObject::Create("M")->AddComponent<Mover>();
        setters.push_back([m](float v) { m->x = v; });
        // Seven durations from 1.0 to 1.6 s, the same as the tween's below: i = 9 gives 1.2.
        durations.push_back(1.0 + i % 7 * 0.1);
        engine::Tweens::To(m, [m] { return m->x; }, [m](float v) { m->x = v; }, 100.f, 1.0 + i % 7 * 0.1)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    player.Frame();
    bench::Reference ref(state);
    for (auto _ : state) {
        // Calls the tween manager directly, so the rest of a player frame is not timed.
        ref.Measure([] { engine::TweenManager::Update(1.0 / 60.0, 1.0 / 60.0); });
        ref.Baseline([&] {
            for (size_t i = 0; i < setters.size(); ++i) {
                // Wraps at the end of the duration, so t stays below 1.
                elapsed[i] = std::fmod(elapsed[i] + 1.0 / 60.0, durations[i]);
                const double t = elapsed[i] / durations[i];
                // Quadratic ease-out: t = 0.5 gives 100 * 0.5 * 1.5 = 75.
                setters[i](static_cast<float>(100.0 * t * (2 - t)));
            }
        });
    }
    ref.Report();
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenFrame)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
