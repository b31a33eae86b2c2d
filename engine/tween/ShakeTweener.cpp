/*
 * Builds a path of offsets from the seed in AfterStartup, which Value then walks in equal steps
 * and adds to the start value.
 */
#include "engine/tween/ShakeTweener.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

ShakeTweener::ShakeTweener(Getter getter, Setter setter, double seconds, float strength, int vibrato,
                           float randomness, bool fadeOut, uint32_t seed)
    : Tweener<float>(std::move(getter), std::move(setter), 0.f, seconds),
      m_strength(strength),
      m_vibrato(std::max(vibrato, 1)),
      m_randomness(std::clamp(randomness, 0.f, 180.f)),
      m_fadeOut(fadeOut),
      m_seed(seed) {
    ease = Ease::Linear;
}

void ShakeTweener::AfterStartup() {
    m_end = m_start;
    // At least one point, however short the shake: vibrato 10 over 0.5 seconds gives 5 points, so
    // 6 segments with the zero at each end.
    const int points = std::max(1, static_cast<int>(std::lround(m_vibrato * m_duration)));
    std::mt19937 rng(m_seed);
    std::uniform_real_distribution<float> jitter(-m_randomness, m_randomness);
    m_offsets.assign(1, 0.f);
    for (int i = 0; i < points; ++i) {
        // When fading, 4 points get 1, 0.75, 0.5 and 0.25 of the strength.
        float amplitude = m_fadeOut ? m_strength * static_cast<float>(points - i) / static_cast<float>(points) : m_strength;
        float degrees = (i % 2 ? 180.f : 0.f) + jitter(rng);
        m_offsets.push_back(amplitude * std::cos(degrees * Mathf::PI / 180.f));
    }
    m_offsets.push_back(0.f);
}

float ShakeTweener::Value(float eased) const {
    if (m_offsets.size() < 2) return m_start;
    const float segments = static_cast<float>(m_offsets.size() - 1);
    float x = std::clamp(eased, 0.f, 1.f) * segments;
    // At eased 1, x is the index of the last point; capping i one lower keeps i + 1 in range and
    // makes f 1.
    size_t i = std::min(static_cast<size_t>(x), m_offsets.size() - 2);
    float f = x - static_cast<float>(i);
    return m_start + m_offsets[i] + (m_offsets[i + 1] - m_offsets[i]) * f;
}

}  // namespace engine
