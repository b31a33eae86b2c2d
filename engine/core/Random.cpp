#include "engine/core/Random.h"

#include <optional>
#include <random>

#include "engine/core/Player.h"

namespace engine {

namespace {
std::optional<std::mt19937>& Generator() {
    static std::optional<std::mt19937> generator;
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        Player::AddStaticReset([] { Generator().reset(); });
    }
    return generator;
}

std::mt19937& Engine() {
    auto& generator = Generator();
    if (!generator) generator.emplace(std::random_device{}());
    return *generator;
}
}  // namespace

void Random::InitState(uint32_t seed) { Generator().emplace(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

}  // namespace engine
