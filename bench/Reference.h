// Every benchmark reports its cost against a reference measured in the same run: the measured work
// and the reference are timed by the same clock, alternately, so machine load shifts both alike.
// The "ratio" counter is the mean measured time over the mean reference time; "reference_us" is
// the mean reference time. Benchmarks that time through Measure register with UseManualTime(),
// so the reported time is the measured work's alone.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <utility>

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

}  // namespace bench
