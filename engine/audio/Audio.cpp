#include "engine/audio/Audio.h"

#include "engine/audio/SilentAudio.h"
#include "engine/core/Player.h"

namespace engine {

namespace {
struct State {
    std::unique_ptr<AudioBackend> backend;
    uint64_t generation = 1;
    bool resetRegistered = false;
};
State& S() {
    static State s;
    return s;
}
void EnsureReset() {
    State& s = S();
    if (s.resetRegistered) return;
    s.resetRegistered = true;
    Player::AddStaticReset([] {
        State& st = S();
        if (st.backend) st.backend->StopAll();
        st.backend.reset();
        ++st.generation;
    });
}
}  // namespace

AudioBackend& Audio::Backend() {
    EnsureReset();
    State& s = S();
    if (!s.backend) s.backend = std::make_unique<SilentAudio>();
    return *s.backend;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    EnsureReset();
    State& s = S();
    if (s.backend) s.backend->StopAll();
    s.backend = std::move(backend);
    ++s.generation;
}

SilentAudio* Audio::Recorder() { return dynamic_cast<SilentAudio*>(&Backend()); }

uint64_t Audio::generation() { return S().generation; }

}  // namespace engine
