/*
 * Times an event broadcast and a timer tick, each against a plain loop over the same number of
 * items. Both benchmarks set up their listeners or tasks once, then time the game's code and the
 * loop by turns in every pass, and bench::Reference reports the result.
 */
#include <benchmark/benchmark.h>

#include <any>
#include <functional>
#include <vector>

#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "foundation/core/EventCenter.h"
#include "foundation/core/TimeMgr.h"
#include "Reference.h"

namespace {

// One send reaching 100 listeners, against calling 100 std::functions in a loop.
void BM_SendEvent100Listeners(benchmark::State& state) {
    engine::Player player;
    int owner = 0;
    long heard = 0;
    for (int i = 0; i < 100; ++i)
        K_SDK::EventCenter::AddEvent(&owner, K_SDK::EventCenterName::RewardClose, [&heard](const std::any&) { ++heard; });
    // These functions do the same work as the listeners, adding to the same counter, so the
    // difference left is the cost of the dispatch.
    std::vector<std::function<void(const std::any&)>> plain(100, [&heard](const std::any&) { ++heard; });
    bench::Reference ref(state);
    for (auto _ : state) {
        ref.Measure([] { K_SDK::EventCenter::SendEvent(K_SDK::EventCenterName::RewardClose); });
        ref.Baseline([&] {
            const std::any none;
            for (const auto& fn : plain) fn(none);
        });
    }
    // Using the counter here keeps the compiler from removing the additions.
    benchmark::DoNotOptimize(heard);
    ref.Report();
}
BENCHMARK(BM_SendEvent100Listeners)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One timer tick over 1,000 waiting tasks, against a plain loop testing 1,000 due times.
void BM_TimeMgrTick1000Tasks(benchmark::State& state) {
    engine::Player player;
    auto* mgr = Kestrel::Core::TimeMgr::Instance();
    // The due time is too far off to be reached, so no task fires and all 1,000 are still waiting
    // at every tick.
    for (int i = 0; i < 1000; ++i) mgr->AddTask(1e9f, false, [] {});
    std::vector<float> due(1000, 1e9f);
    player.Frame();
    bench::Reference ref(state);
    for (auto _ : state) {
        // Update is called directly, which leaves the rest of a player frame out of the time.
        ref.Measure([mgr] { mgr->Update(); });
        ref.Baseline([&] {
            const float now = engine::Time::time();
            int fired = 0;
            // Each comparison adds 0 or 1; the sum stays 0, and DoNotOptimize keeps the loop from
            // being dropped.
            for (float& d : due) fired += d <= now;
            benchmark::DoNotOptimize(fired);
        });
    }
    ref.Report();
}
BENCHMARK(BM_TimeMgrTick1000Tasks)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
