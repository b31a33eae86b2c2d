#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

struct VoiceSettings {
    float volume = 1;  // 0..1
    bool loop = false;
    bool mute = false;
    float pitch = 1;
    bool operator==(const VoiceSettings&) const = default;
};

// Where sources send their sounds: a silent recorder headless, the sound device in a window.
// A voice is one playing clip; ids are never reused.
class AudioBackend {
public:
    using VoiceId = uint64_t;
    virtual ~AudioBackend() = default;

    // 0 when the clip cannot be played.
    virtual VoiceId Play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Change(VoiceId voice, const VoiceSettings& settings) = 0;
    // True until the voice ends or is stopped; a paused voice is still there.
    virtual bool IsAlive(VoiceId voice) = 0;
    virtual void StopAll() = 0;
};

}  // namespace engine
