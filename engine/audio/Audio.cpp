/*
 * Holds the backend that audio sources play through, creating a SilentAudio on demand when none is
 * set. Replacing the backend, or resetting this per-run state, stops its voices and raises the
 * generation, which AudioSource compares with its own to notice stale voice ids.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/SilentAudio.h"
#include "engine/core/PerRun.h"

namespace engine {

namespace {
struct State {
    std::unique_ptr<AudioBackend> backend;
    uint64_t generation = 1;
};
// The generation counts on across players: sources of an old backend know they are stale.
State& S() {
    static PerRun<State> s{[] { return State{}; }, [](State& st) {
                               if (st.backend) st.backend->StopAll();
                               st.backend.reset();
                               ++st.generation;
                           }};
    return *s;
}
}  // namespace

AudioBackend& Audio::Backend() {
    State& s = S();
    if (!s.backend) s.backend = std::make_unique<SilentAudio>();
    return *s.backend;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    State& s = S();
    if (s.backend) s.backend->StopAll();
    // Null is accepted: the next Backend() call then creates a SilentAudio.
    s.backend = std::move(backend);
    ++s.generation;
}

SilentAudio* Audio::Recorder() { return dynamic_cast<SilentAudio*>(&Backend()); }

uint64_t Audio::generation() { return S().generation; }

}  // namespace engine
