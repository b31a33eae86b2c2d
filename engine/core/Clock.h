#pragma once
#include <chrono>

namespace engine {

// Source of real time for the frame loop, sampled once per frame.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock began; called once at the start of each frame.
    virtual double Tick() = 0;
};

// Headless runs: every frame is exactly one step long.
class FixedStepClock : public Clock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : m_step(step) {}
    double Tick() override { return m_now += m_step; }

private:
    double m_step;
    double m_now = 0;
};

// Tests: the next frame's length is set by hand.
class ManualClock : public Clock {
public:
    explicit ManualClock(double step = 1.0 / 60.0) : m_step(step) {}
    double Tick() override { return m_now += m_step; }
    void SetStep(double step) { m_step = step; }
    double step() const { return m_step; }
    // Moves real time on without a frame (as a long pause would).
    void Skip(double seconds) { m_now += seconds; }

private:
    double m_step;
    double m_now = 0;
};

class RealClock : public Clock {
public:
    RealClock() : m_start(std::chrono::steady_clock::now()) {}
    double Tick() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace engine
