/*
 * Times whole player frames over a crowd of counting behaviours and parked coroutines, and reports
 * the cost per behaviour and per routine. The set-up creates the objects, hangs the routines on
 * them and runs one frame before timing starts. Each iteration then times a real frame and a bare
 * loop over the same objects, and the ratio compares the two.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "Reference.h"

namespace {

class Ticker : public engine::Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

engine::Routine Waiter() {
    // About 31 years of waiting, so no routine wakes during the run.
    co_await engine::Seconds{1e9};
}

// One frame with 10,000 active behaviours and 1,000 waiting routines, against a plain loop that
// makes one virtual call per behaviour and one wake-time test per routine.
void BM_Frame(benchmark::State& state) {
    const int behaviours = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    engine::Player player;
    std::vector<Ticker*> all;
    for (int i = 0; i < behaviours; ++i) all.push_back(engine::GameObject::Create("T")->AddComponent<Ticker>());
    // Routines go round the behaviours in turn; with 1 behaviour all 1,000 land on it. The
    // remainder needs at least one behaviour.
    for (int i = 0; i < routines; ++i) all[static_cast<size_t>(i) % all.size()]->StartCoroutine(Waiter());
    std::vector<double> wakes(static_cast<size_t>(routines), 1e9);
    player.Frame();
    bench::Reference ref(state);
    for (auto _ : state) {
        ref.Measure([&] { player.Frame(); });
        ref.Baseline([&] {
            for (Ticker* t : all) t->Update();
            double now = player.time().time;
            int woken = 0;
            for (double wake : wakes) woken += wake <= now;
            benchmark::DoNotOptimize(woken);
            benchmark::ClobberMemory();
        });
    }
    ref.Report();
    // The flags yield time / (iterations * behaviours): 200 us a frame over 10,000 behaviours
    // shows as 20n. Any routines' time is included.
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(behaviours), benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
    if (routines > 0)
        state.counters["ns_per_routine"] = benchmark::Counter(
            static_cast<double>(routines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["behaviours"] = behaviours;
    state.counters["routines"] = routines;
}
// Per-behaviour cost: the 10000/0 row; per-routine cost: the 1/1000 row.
BENCHMARK(BM_Frame)->Args({10000, 0})->Args({10000, 1000})->Args({1, 1000})->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
