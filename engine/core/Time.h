/*
 * Holds a player's frame timing as doubles and offers static getters over it; the float ones
 * narrow the stored value, so the AsDouble forms suit long sessions, where a float loses
 * precision.
 */
#pragma once
#include <cstdint>

namespace engine {

// The current player's frame time, sampled once per frame.
struct TimeState {
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    uint64_t frameCount = 0;
    double maximumDeltaTime = 1.0 / 3.0;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static uint64_t frameCount();
};

}  // namespace engine
