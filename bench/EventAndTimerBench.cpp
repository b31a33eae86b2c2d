#include <benchmark/benchmark.h>

#include <any>

#include "engine/core/Player.h"
#include "foundation/core/EventCenter.h"
#include "foundation/core/TimeMgr.h"

namespace {

// One send reaching 100 listeners.
void BM_SendEvent100Listeners(benchmark::State& state) {
    engine::Player player;
    int owner = 0;
    long heard = 0;
    for (int i = 0; i < 100; ++i)
        K_SDK::EventCenter::AddEvent(&owner, K_SDK::EventCenterName::RewardClose, [&heard](const std::any&) { ++heard; });
    for (auto _ : state) K_SDK::EventCenter::SendEvent(K_SDK::EventCenterName::RewardClose);
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_SendEvent100Listeners)->Unit(benchmark::kMicrosecond);

// One timer tick over 1,000 waiting tasks.
void BM_TimeMgrTick1000Tasks(benchmark::State& state) {
    engine::Player player;
    auto* mgr = Kestrel::Core::TimeMgr::Instance();
    for (int i = 0; i < 1000; ++i) mgr->AddTask(1e9f, false, [] {});
    player.Frame();
    for (auto _ : state) mgr->Update();
}
BENCHMARK(BM_TimeMgrTick1000Tasks)->Unit(benchmark::kMicrosecond);

}  // namespace
