#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/tween/Tweens.h"

namespace {

class Mover : public engine::Behaviour {
public:
    float x = 0;
};

// One frame of 10,000 running tweens, each on its own target, looping so none finishes.
void BM_TweenFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Player player;
    for (int i = 0; i < count; ++i) {
        auto* m = engine::GameObject::Create("M")->AddComponent<Mover>();
        engine::Tweens::To(m, [m] { return m->x; }, [m](float v) { m->x = v; }, 100.f, 1.0 + i % 7 * 0.1)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    player.Frame();
    for (auto _ : state) engine::TweenManager::Update(1.0 / 60.0, 1.0 / 60.0);
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
