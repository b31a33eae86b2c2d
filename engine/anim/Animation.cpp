#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void Animation::Update() {
    if (!m_playing) return;
    time += Time::deltaTime() * speed;
    if (time >= clip.length || time <= 0) {
        time = std::clamp(time, 0.f, clip.length);
        m_playing = false;
    }
}

}  // namespace engine
