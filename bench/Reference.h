// Every benchmark reports its cost against a reference measured in the same run: the measured work
// and the reference are timed by the same clock, alternately, so machine load shifts both alike.
// The "ratio" counter is the mean measured time over the mean reference time; "reference_us" is
// the mean reference time. Benchmarks that time through Measure register with UseManualTime(),
// so the reported time is the measured work's alone.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

namespace bench {

class Reference {
public:
    using Clock = std::chrono::steady_clock;

    explicit Reference(benchmark::State& state) : m_state(state) {}

    // Times one pass of the measured work and makes it this iteration's time.
    template <class F>
    void Measure(F&& work) {
        m_state.SetIterationTime(MeasureOnly(std::forward<F>(work)));
    }
    // Times one pass of the measured work without touching the iteration's time (work timed in
    // several pieces, whose sum the caller sets); returns its seconds.
    template <class F>
    double MeasureOnly(F&& work) {
        const double seconds = Time(std::forward<F>(work));
        m_measured += seconds;
        ++m_measuredCount;
        return seconds;
    }
    template <class F>
    void Baseline(F&& work) {
        m_reference += Time(std::forward<F>(work));
        ++m_referenceCount;
    }
    // A block of `passes` reference passes timed as one (for passes too short to time alone).
    template <class F>
    void BaselineBlock(int passes, F&& work) {
        const auto start = Clock::now();
        for (int i = 0; i < passes; ++i) work();
        m_reference += std::chrono::duration<double>(Clock::now() - start).count();
        m_referenceCount += static_cast<uint64_t>(passes);
    }

    double measuredMean() const { return m_measuredCount ? m_measured / static_cast<double>(m_measuredCount) : 0; }
    double referenceMean() const { return m_referenceCount ? m_reference / static_cast<double>(m_referenceCount) : 0; }

    // Puts "ratio" and "reference_us" on the state; `perUnit` > 0 adds "us_per_unit", the mean
    // measured time divided by that many units (nodes, requests...).
    void Report(double perUnit = 0, const char* unitName = "us_per_unit") const {
        const double ref = referenceMean();
        m_state.counters["ratio"] = ref > 0 ? measuredMean() / ref : 0;
        m_state.counters["reference_us"] = ref * 1e6;
        if (perUnit > 0) m_state.counters[unitName] = measuredMean() * 1e6 / perUnit;
    }

private:
    template <class F>
    static double Time(F&& work) {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    benchmark::State& m_state;
    double m_measured = 0, m_reference = 0;
    uint64_t m_measuredCount = 0, m_referenceCount = 0;
};

// The reference for drawing: filling each element's box into a 1136x640 RGBA frame with a plain
// loop (no textures, no blending).
struct PlainBox {
    int x, y, w, h;
};
inline void FillBoxes(std::vector<uint32_t>& frame, const std::vector<PlainBox>& boxes) {
    std::fill(frame.begin(), frame.end(), 0u);
    for (const PlainBox& b : boxes)
        for (int y = std::max(b.y, 0); y < std::min(b.y + b.h, 640); ++y)
            for (int x = std::max(b.x, 0); x < std::min(b.x + b.w, 1136); ++x) frame[static_cast<size_t>(y) * 1136 + static_cast<size_t>(x)] = 0xff8080ffu;
    benchmark::DoNotOptimize(frame.data());
}

}  // namespace bench
