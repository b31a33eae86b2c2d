/*
 * Draws from one generator per run, seeded by InitState or else from random_device at the first
 * draw.
 */
#include "engine/core/Random.h"

#include <optional>
#include <random>

#include "engine/core/PerRun.h"

namespace engine {

namespace {
PerRun<std::optional<std::mt19937>> g_generator;

std::mt19937& Engine() {
    auto& generator = g_generator.get();
    if (!generator) generator.emplace(std::random_device{}());
    return *generator;
}
}  // namespace

void Random::InitState(uint32_t seed) { g_generator.get().emplace(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, so Range(0, 3) passes 0 and 2.
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

}  // namespace engine
