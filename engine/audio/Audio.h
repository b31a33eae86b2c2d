#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudio;

// The audio backend in use: the silent recorder unless the front end installs another. Each
// new player starts with a fresh recorder.
class Audio {
public:
    static AudioBackend& Backend();
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The recorder, or null when another backend is installed.
    static SilentAudio* Recorder();
    // Counts backend changes, so sources drop voices of a backend that is gone.
    static uint64_t generation();
};

}  // namespace engine
