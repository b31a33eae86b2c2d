#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace placeholder {

enum class Wave { Sine, Square, Triangle };

struct ToneSpec {
    std::vector<double> notes;  // Hz, played one after another
    int noteMs = 80;
    Wave wave = Wave::Sine;
    double volume = 0.6;  // 0..1 of full scale
};

// Mono 16-bit sounds at one rate. The same input always gives the same samples.
class Sound {
public:
    static constexpr int kRate = 22050;
    static constexpr int kChapters = 5;

    static bool ParseWave(const std::string& name, Wave& out);
    // A short cue: each note with a quick attack and a fade, so nothing clicks.
    static std::vector<int16_t> Tone(const ToneSpec& spec);
    // A loop for a chapter's music (0 is the title), of whole bars close to `seconds`. Every
    // note fades out inside the loop, so its end runs into its start without a click.
    static std::vector<int16_t> MusicLoop(int chapter, double seconds);
    // A RIFF/WAVE file of 16-bit PCM.
    static std::string EncodeWav(const std::vector<int16_t>& samples, int rate = kRate);
};

}  // namespace placeholder
