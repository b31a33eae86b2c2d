#pragma once
#include <cstdint>
#include <vector>

#include "engine/tween/Tweener.h"

namespace engine {

// Shakes a value about where it stands: a path through offsets of alternating sign, the sign's
// direction jittered by up to `randomness` degrees, shrinking to nothing when fading out, and
// back to rest at the end.
class ShakeTweener : public Tweener<float> {
public:
    ShakeTweener(Getter getter, Setter setter, double seconds, float strength, int vibrato, float randomness,
                 bool fadeOut, uint32_t seed);

protected:
    void AfterStartup() override;
    float Value(float eased) const override;

private:
    float m_strength;
    int m_vibrato;
    float m_randomness;
    bool m_fadeOut;
    uint32_t m_seed;
    std::vector<float> m_offsets;  // the path's points, starting and ending at 0
};

}  // namespace engine
