#pragma once
#include <cstdint>

namespace engine {

// The engine's random numbers for play: one generator shared by the game, seedable so tests can
// replay a deal. A new player starts from a fresh, unpredictable seed.
class Random {
public:
    static void InitState(uint32_t seed);
    // A whole number from min up to, but not including, max; min when the range is empty.
    static int Range(int min, int max);
};

}  // namespace engine
