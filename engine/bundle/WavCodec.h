#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WavSound {
    int frequency = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved
};

// RIFF/WAVE, PCM 8 or 16 bit. 8-bit samples are widened to 16.
bool DecodeWav(std::string_view bytes, WavSound& out, std::string& error);
// 16-bit PCM.
std::string EncodeWav(const WavSound& sound);

}  // namespace engine
