#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
};

// Plays one default clip: its playback time runs at speed while playing and stops at either end.
class Animation : public Behaviour {
public:
    AnimationClip clip;
    float time = 0;
    float speed = 1;

    void Play() { m_playing = true; }
    void Stop() { m_playing = false; }
    bool isPlaying() const { return m_playing; }

    void Update() override;

private:
    bool m_playing = false;
};

}  // namespace engine
