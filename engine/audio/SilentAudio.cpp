/*
 * Simulates playback without a device: each voice is a count of clip seconds, brought up to date
 * from the player's unscaled time only when a call needs it. Starting, stopping, pausing and
 * changing a voice each append a record, while the queries for live voices first drop those that
 * have run out. A voice that ends by itself leaves no Stop record.
 */
#include "engine/audio/SilentAudio.h"

#include "engine/assets/Asset.h"
#include "engine/core/Player.h"

namespace engine {

namespace {
// Without a current player the clock stands at 0, so no voice advances.
double Now() {
    Player* p = Player::Current();
    return p ? p->time().unscaledTime : 0.0;
}
}  // namespace

// Elapsed time counts at the pitch in force, so callers advance before they alter pitch or pause:
// 2 s at pitch 1.5 adds 3 s of clip. The mark moves during a pause too, or resuming would count
// the paused time.
void SilentAudio::Advance(State& state) const {
    double now = Now();
    if (!state.voice.paused && now > state.mark) state.voice.played += (now - state.mark) * state.voice.settings.pitch;
    state.mark = now;
}

bool SilentAudio::Ended(const State& state) const {
    // Frame times summed in floating point fall a hair short of a length they meet exactly.
    return !state.voice.settings.loop && state.voice.played >= state.length - 1e-9;
}

void SilentAudio::Expire() {
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Advance(it->second);
        it = Ended(it->second) ? m_voices.erase(it) : std::next(it);
    }
}

AudioBackend::VoiceId SilentAudio::Play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) {
    // 0 can stand for "no voice" because ids start at 1.
    if (!clip) return 0;
    VoiceId id = m_next++;
    State state{{id, clip->name, settings, false, 0.0}, clip->length(), Now()};
    m_voices.emplace(id, state);
    m_records.push_back({Action::Play, id, clip->name, settings});
    return id;
}

void SilentAudio::Stop(VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    m_records.push_back({Action::Stop, voice, it->second.voice.clip, it->second.voice.settings});
    m_voices.erase(it);
}

void SilentAudio::SetPaused(VoiceId voice, bool paused) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end() || it->second.voice.paused == paused) return;
    Advance(it->second);
    it->second.voice.paused = paused;
    m_records.push_back({paused ? Action::Pause : Action::Resume, voice, it->second.voice.clip, it->second.voice.settings});
}

void SilentAudio::Change(VoiceId voice, const VoiceSettings& settings) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end() || it->second.voice.settings == settings) return;
    Advance(it->second);
    it->second.voice.settings = settings;
    m_records.push_back({Action::Change, voice, it->second.voice.clip, settings});
}

bool SilentAudio::IsAlive(VoiceId voice) {
    Expire();
    return m_voices.count(voice) > 0;
}

// Going through Stop gives each voice its own record, lowest id first.
void SilentAudio::StopAll() {
    while (!m_voices.empty()) Stop(m_voices.begin()->first);
}

std::vector<SilentAudio::Voice> SilentAudio::voices() {
    Expire();
    std::vector<Voice> out;
    for (auto& [id, state] : m_voices) out.push_back(state.voice);
    return out;
}

std::vector<std::string> SilentAudio::played() const {
    std::vector<std::string> out;
    for (auto& r : m_records)
        if (r.action == Action::Play) out.push_back(r.clip);
    return out;
}

}  // namespace engine
