#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// The sound device through SDL2_mixer, for window runs. Clips are converted once to the
// device's format and kept while their clip lives. The mixer has no live pitch control: a
// voice takes its pitch when it starts (as a change of speed).
class SdlMixerAudio : public AudioBackend {
public:
    // Null, with the reason, when there is no sound device.
    static std::unique_ptr<SdlMixerAudio> Open(std::string& error);
    ~SdlMixerAudio() override;

    VoiceId Play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Change(VoiceId voice, const VoiceSettings& settings) override;
    bool IsAlive(VoiceId voice) override;
    void StopAll() override;

private:
    SdlMixerAudio(int frequency, uint16_t format, int channels);
    struct Converted {
        std::weak_ptr<AudioClip> clip;
        float pitch;
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip, float pitch);
    void DropUnused();
    int ChannelOf(VoiceId voice) const;

    int m_frequency;
    uint16_t m_format;
    int m_channels;
    std::vector<std::unique_ptr<Converted>> m_chunks;
    std::vector<VoiceId> m_owner;                        // voice on each mixer channel
    std::vector<Mix_Chunk*> m_playing;                   // chunk on each mixer channel
    VoiceId m_next = 1;
};

}  // namespace engine
