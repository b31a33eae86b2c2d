#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The headless audio: plays nothing, records what would have been heard, and lets voices run
// out on real frame time (a clip ends after its length, divided by its pitch).
class SilentAudio : public AudioBackend {
public:
    enum class Action { Play, Stop, Pause, Resume, Change };
    struct Record {
        Action action;
        VoiceId voice;
        std::string clip;
        VoiceSettings settings;
    };
    struct Voice {
        VoiceId id;
        std::string clip;
        VoiceSettings settings;
        bool paused;
        double played;  // seconds of the clip heard so far (looping voices keep counting)
    };

    VoiceId Play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Change(VoiceId voice, const VoiceSettings& settings) override;
    bool IsAlive(VoiceId voice) override;
    void StopAll() override;

    const std::vector<Record>& records() const { return m_records; }
    void ClearRecords() { m_records.clear(); }
    // The voices still sounding (or paused), oldest first.
    std::vector<Voice> voices();
    // Names of the clips started, in order.
    std::vector<std::string> played() const;

private:
    struct State {
        Voice voice;
        double length;
        double mark;  // the real time up to which `played` is counted
    };
    void Advance(State& state) const;
    bool Ended(const State& state) const;
    void Expire();

    std::map<VoiceId, State> m_voices;
    std::vector<Record> m_records;
    VoiceId m_next = 1;
};

}  // namespace engine
