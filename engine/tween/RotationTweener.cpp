/*
 * Makes a non-relative Fast rotation take the shorter way: 350 to 10 gives delta -340, then 20,
 * ending at 370.
 */
#include "engine/tween/RotationTweener.h"

#include <cmath>

namespace engine {

void RotationTweener::AfterStartup() {
    if (m_mode != RotateMode::Fast || relative) return;
    float delta = std::fmod(m_end - m_start, 360.f);
    if (delta > 180) delta -= 360;
    if (delta <= -180) delta += 360;
    m_end = m_start + delta;
}

}  // namespace engine
