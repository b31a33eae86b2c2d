#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

// Plays one clip at a time, plus any number of overlapping one-shots. Changes of volume, mute
// and pitch reach what is playing at once. Disabling or destroying the source stops it.
class AudioSource : public Behaviour {
public:
    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    // A different clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return m_settings.loop; }
    void SetLoop(bool loop);
    float volume() const { return m_settings.volume; }
    void SetVolume(float volume);  // clamped to 0..1
    bool mute() const { return m_settings.mute; }
    void SetMute(bool mute);
    float pitch() const { return m_settings.pitch; }
    void SetPitch(float pitch);  // above 0

    // Starts the clip from its beginning (again, when it is already playing).
    void Play();
    void Stop();  // the clip and the one-shots
    void Pause();
    void UnPause();
    // Plays a clip over whatever plays, at volume × volumeScale, never looping.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

    // The clip is playing and not paused.
    bool isPlaying();
    bool isPaused() const { return m_paused; }

    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        AudioBackend::VoiceId voice;
        float scale;
    };
    bool Current() const;
    void Refresh();
    void Prune();
    VoiceSettings OneShotSettings(float scale) const;

    std::shared_ptr<AudioClip> m_clip;
    VoiceSettings m_settings;
    AudioBackend::VoiceId m_voice = 0;
    std::vector<OneShot> m_oneShots;
    bool m_paused = false;
    uint64_t m_generation = 0;  // the backend the voices belong to
};

}  // namespace engine
