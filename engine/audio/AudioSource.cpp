/*
 * Turns a source's play, pause and volume calls into voices of the current audio backend. It keeps
 * one voice id for the clip and a list of ids for one-shots, all belonging to the backend
 * generation in m_generation. Methods that act on voices call Prune() first, so ended voices and
 * those of a replaced backend are forgotten before an id is used.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"

namespace engine {

bool AudioSource::Current() const { return m_generation == Audio::generation(); }

// After a backend change the ids are dropped without Stop(), since the new backend could use the
// same numbers for other sounds. m_generation starts at 0 and the global count at 1, so a new
// source's first call takes this branch and adopts the current backend.
void AudioSource::Prune() {
    if (!Current()) {
        m_voice = 0;
        m_oneShots.clear();
        m_paused = false;
        m_generation = Audio::generation();
        return;
    }
    AudioBackend& backend = Audio::Backend();
    if (m_voice && !backend.IsAlive(m_voice)) {
        m_voice = 0;
        m_paused = false;
    }
    m_oneShots.erase(std::remove_if(m_oneShots.begin(), m_oneShots.end(),
                                    [&](const OneShot& o) { return !backend.IsAlive(o.voice); }),
                     m_oneShots.end());
}

// Volume 0.5 at scale 0.5 plays at 0.25; 0.8 at scale 2 is capped at 1.
VoiceSettings AudioSource::OneShotSettings(float scale) const {
    VoiceSettings s = m_settings;
    s.volume = std::clamp(m_settings.volume * scale, 0.f, 1.f);
    s.loop = false;
    return s;
}

void AudioSource::Refresh() {
    Prune();
    AudioBackend& backend = Audio::Backend();
    if (m_voice) backend.Change(m_voice, m_settings);
    // Each one-shot keeps its scale so that its volume can be worked out again from the source's
    // new one.
    for (auto& o : m_oneShots) backend.Change(o.voice, OneShotSettings(o.scale));
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_clip) return;
    Prune();
    if (m_voice) {
        Audio::Backend().Stop(m_voice);
        m_voice = 0;
        m_paused = false;
    }
    m_clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    m_settings.loop = loop;
    Prune();
    if (m_voice) Audio::Backend().Change(m_voice, m_settings);
}

void AudioSource::SetVolume(float volume) {
    m_settings.volume = std::clamp(volume, 0.f, 1.f);
    Refresh();
}

void AudioSource::SetMute(bool mute) {
    m_settings.mute = mute;
    Refresh();
}

void AudioSource::SetPitch(float pitch) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(pitch > 0)) return;
    m_settings.pitch = pitch;
    Refresh();
}

// The old voice is stopped before the checks, so calling this with no clip or on a disabled source
// still silences the clip. One-shots play on.
void AudioSource::Play() {
    Prune();
    AudioBackend& backend = Audio::Backend();
    if (m_voice) backend.Stop(m_voice);
    m_voice = 0;
    m_paused = false;
    if (!m_clip) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("audio: a disabled source cannot play");
        return;
    }
    m_voice = backend.Play(m_clip, m_settings);
}

void AudioSource::Stop() {
    Prune();
    AudioBackend& backend = Audio::Backend();
    if (m_voice) backend.Stop(m_voice);
    for (auto& o : m_oneShots) backend.Stop(o.voice);
    m_voice = 0;
    m_oneShots.clear();
    m_paused = false;
}

void AudioSource::Pause() {
    Prune();
    // With nothing playing the source does not become paused.
    if (m_paused || (!m_voice && m_oneShots.empty())) return;
    AudioBackend& backend = Audio::Backend();
    if (m_voice) backend.SetPaused(m_voice, true);
    for (auto& o : m_oneShots) backend.SetPaused(o.voice, true);
    m_paused = true;
}

void AudioSource::UnPause() {
    Prune();
    if (!m_paused) return;
    AudioBackend& backend = Audio::Backend();
    if (m_voice) backend.SetPaused(m_voice, false);
    for (auto& o : m_oneShots) backend.SetPaused(o.voice, false);
    m_paused = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    Prune();
    auto voice = Audio::Backend().Play(clip, OneShotSettings(volumeScale));
    // A voice of 0 means the backend could not play the clip, so there is nothing to track.
    if (voice) m_oneShots.push_back({voice, volumeScale});
}

// One-shots do not count here.
bool AudioSource::isPlaying() {
    Prune();
    return m_voice != 0 && !m_paused;
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
