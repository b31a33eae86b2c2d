/*
 * Plays clips through SDL_mixer on a fixed set of channels. A clip is first converted to the
 * device's format, separately for each pitch, and the result is kept for later plays. m_owner maps
 * channels to voice ids, and m_playing remembers the converted sound each channel was given, which
 * decides when one can be freed. Open sets up the audio system before an object exists, and the
 * destructor shuts it down.
 */
#include "engine/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/Asset.h"

namespace engine {

namespace {
constexpr int kMixChannels = 32;

// Without a sound card ALSA prints each failed lookup on the console; the caller logs the one
// reason that matters.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA's printer is quiet while it lives.
class AlsaQuiet {
public:
    AlsaQuiet() { snd_lib_error_set_handler(&QuietAlsa); }
    ~AlsaQuiet() { snd_lib_error_set_handler(nullptr); }
    AlsaQuiet(const AlsaQuiet&) = delete;
    AlsaQuiet& operator=(const AlsaQuiet&) = delete;
};

// Scales 0..1 to the mixer's 0..128, so 0.5 gives 64; mute wins over any volume.
int MixVolume(const VoiceSettings& s) {
    if (s.mute) return 0;
    return static_cast<int>(std::lround(std::clamp(s.volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(std::string& error) {
    // Lives until Open returns, so ALSA's default printer is back on each path out.
    AlsaQuiet quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may run in another format than the one asked for; clips are converted to what it
    // reports.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        error = Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kMixChannels);
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio(frequency, format, channels));
}

SdlMixerAudio::SdlMixerAudio(int frequency, uint16_t format, int channels)
    : m_frequency(frequency),
      m_format(format),
      m_channels(channels),
      m_owner(kMixChannels, 0),
      m_playing(kMixChannels, nullptr) {}

SdlMixerAudio::~SdlMixerAudio() {
    // Channels stop before their sounds are freed, and the chunks go while the mixer is still
    // open.
    Mix_HaltChannel(-1);
    for (auto& c : m_chunks)
        if (c->chunk) Mix_FreeChunk(c->chunk);
    m_chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudio::ChunkFor(const std::shared_ptr<AudioClip>& clip, float pitch) {
    // An expired clip locks to null and so cannot match, even if a new clip has the old one's
    // address.
    for (auto& c : m_chunks)
        if (c->pitch == pitch && c->clip.lock() == clip) return c->chunk;
    if (clip->samples.empty() || clip->channels < 1 || clip->channels > 8 || clip->frequency <= 0) return nullptr;
    // A higher pitch is the same samples played faster: claim a higher source rate.
    int sourceRate = std::max(1, static_cast<int>(std::lround(clip->frequency * pitch)));
    SDL_AudioCVT cvt;
    // The claimed rate makes the pitch: a 22050 Hz clip at pitch 2 is read as 44100 Hz and lasts
    // half as long.
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), sourceRate, m_format,
                          static_cast<Uint8>(m_channels), m_frequency) < 0)
        return nullptr;
    auto converted = std::make_unique<Converted>();
    converted->clip = clip;
    converted->pitch = pitch;
    const size_t length = clip->samples.size() * sizeof(int16_t);
    // SDL converts in place, so the buffer needs room for the largest stage of the conversion.
    converted->bytes.resize(length * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(converted->bytes.data(), clip->samples.data(), length);
    cvt.len = static_cast<int>(length);
    cvt.buf = converted->bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    const Uint32 outLength = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    // The chunk points into these bytes without copying them, so both stay together in one
    // Converted, whose address holds when m_chunks grows.
    converted->chunk = Mix_QuickLoad_RAW(converted->bytes.data(), outLength);
    if (!converted->chunk) return nullptr;
    m_chunks.push_back(std::move(converted));
    return m_chunks.back()->chunk;
}

void SdlMixerAudio::DropUnused() {
    for (auto it = m_chunks.begin(); it != m_chunks.end();) {
        Mix_Chunk* chunk = (*it)->chunk;
        // Mix_Playing is asked too, because m_playing keeps its pointer after a sound runs out by
        // itself.
        bool inUse = false;
        for (int ch = 0; ch < kMixChannels; ++ch)
            if (m_playing[ch] == chunk && Mix_Playing(ch)) inUse = true;
        if ((*it)->clip.expired() && !inUse) {
            Mix_FreeChunk(chunk);
            it = m_chunks.erase(it);
        } else {
            ++it;
        }
    }
}

int SdlMixerAudio::ChannelOf(VoiceId voice) const {
    // 0 marks a free channel in m_owner, so searching for it would find one.
    if (voice == 0) return -1;
    for (int ch = 0; ch < kMixChannels; ++ch)
        if (m_owner[ch] == voice) return ch;
    return -1;
}

AudioBackend::VoiceId SdlMixerAudio::Play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    DropUnused();
    Mix_Chunk* chunk = ChunkFor(clip, settings.pitch > 0 ? settings.pitch : 1.f);
    if (!chunk) return 0;
    // -1 takes the first free channel; when all are busy the call fails and no voice is made.
    int ch = Mix_PlayChannel(-1, chunk, settings.loop ? -1 : 0);
    if (ch < 0 || ch >= kMixChannels) return 0;
    Mix_Volume(ch, MixVolume(settings));
    VoiceId id = m_next++;
    // Replaces the id of a voice that ended here, so the old id no longer finds this channel and
    // cannot stop the new sound.
    m_owner[ch] = id;
    m_playing[ch] = chunk;
    return id;
}

void SdlMixerAudio::Stop(VoiceId voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    m_owner[ch] = 0;
    m_playing[ch] = nullptr;
}

void SdlMixerAudio::SetPaused(VoiceId voice, bool paused) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

void SdlMixerAudio::Change(VoiceId voice, const VoiceSettings& settings) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(settings));
}

bool SdlMixerAudio::IsAlive(VoiceId voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return false;
    // Also true for a paused channel, so a paused voice counts as alive. An ended one gives up its
    // channel entry when asked about.
    if (Mix_Playing(ch)) return true;
    m_owner[ch] = 0;
    m_playing[ch] = nullptr;
    return false;
}

void SdlMixerAudio::StopAll() {
    Mix_HaltChannel(-1);
    std::fill(m_owner.begin(), m_owner.end(), 0);
    std::fill(m_playing.begin(), m_playing.end(), nullptr);
}

}  // namespace engine
