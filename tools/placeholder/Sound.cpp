/*
 * Synthesises cues and music loops as 16-bit samples and wraps samples in a WAV file. Tone and
 * MusicLoop both size a buffer of doubles, let AddNote add each note into it, and convert the sum
 * with ToPcm at the end. Notes are placed by whole sample counts, which keeps their starts and the
 * loop's length exact.
 */
#include "tools/placeholder/Sound.h"

#include <algorithm>
#include <cmath>

namespace placeholder {

namespace {
constexpr double kPi = 3.14159265358979323846;

double Oscillator(Wave wave, double phase) {  // phase in cycles
    // Keeps only the fraction of a cycle, 0 up to but not including 1.
    double f = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(2 * kPi * f);
        case Wave::Square: return f < 0.5 ? 0.6 : -0.6;  // quieter: it sounds louder
        // Starts at -1, reaches 1 at half a cycle and comes back; the attack in AddNote hides that
        // non-zero start.
        case Wave::Triangle: return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
    }
    return 0;
}

// Adds one note into a mix buffer, starting at sample `at`.
void AddNote(std::vector<double>& mix, size_t at, size_t length, double hz, Wave wave, double gain) {
    // 110 samples at this rate, but never more than a quarter of a short note.
    const size_t attack = std::min<size_t>(length / 4, Sound::kRate / 200);  // 5 ms
    // The last 30% of the note; at least 1, as it is a divisor.
    const size_t release = std::max<size_t>(1, length * 3 / 10);
    for (size_t i = 0; i < length && at + i < mix.size(); ++i) {
        double env = 1;
        if (i < attack) env = static_cast<double>(i) / attack;
        // Taking the smaller value lets attack and release overlap. The last sample gets exactly
        // 0.
        if (i + release >= length) env = std::min(env, static_cast<double>(length - 1 - i) / release);
        // Adds to what is there, so bass and melody can share samples.
        mix[at + i] += gain * env * Oscillator(wave, hz * static_cast<double>(i) / Sound::kRate);
    }
}

// Clamping comes before scaling, so a loud mix flattens at the limits instead of wrapping round.
std::vector<int16_t> ToPcm(const std::vector<double>& mix) {
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767));
    return out;
}

// Note 69 is 440 Hz and 12 steps double it, so 81 is 880 Hz.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Theme {
    int bpm;
    int root;                   // MIDI note of the key
    bool minor;
    int chords[4];              // scale degrees (0-based) of a four-bar progression
    Wave lead;
};

// Title, then the five chapters: a warm cottage, a garden, a fairground, the seaside, dusk.
constexpr Theme kThemes[Sound::kChapters + 1] = {
    {96, 60, false, {0, 4, 5, 3}, Wave::Triangle},
    {90, 60, false, {0, 5, 3, 4}, Wave::Triangle},
    {100, 67, false, {0, 3, 1, 4}, Wave::Sine},
    {132, 65, false, {0, 4, 0, 3}, Wave::Square},
    {76, 62, false, {0, 2, 3, 0}, Wave::Sine},
    {84, 57, true, {0, 5, 2, 6}, Wave::Triangle},
};

// Degrees outside 0..6 move by whole octaves. With root 60 in major, degree 9 is octave 1, step 2:
// 60 + 12 + 4 = 76. The - 6 rounds negative degrees down, so -1 is step 6 an octave lower, 59.
int ScaleNote(const Theme& t, int degree) {
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int step = degree - octave * 7;
    return t.root + 12 * octave + (t.minor ? kMinor : kMajor)[step];
}
}  // namespace

bool Sound::ParseWave(const std::string& name, Wave& out) {
    if (name == "sine") out = Wave::Sine;
    else if (name == "square") out = Wave::Square;
    else if (name == "triangle") out = Wave::Triangle;
    else return false;
    return true;
}

std::vector<int16_t> Sound::Tone(const ToneSpec& spec) {
    // 80 ms gives 80 * 22050 / 1000 = 1764 samples.
    const size_t noteLength = static_cast<size_t>(std::max(1, spec.noteMs)) * kRate / 1000;
    std::vector<double> mix(noteLength * spec.notes.size(), 0.0);
    for (size_t i = 0; i < spec.notes.size(); ++i)
        AddNote(mix, i * noteLength, noteLength, spec.notes[i], spec.wave, std::clamp(spec.volume, 0.0, 1.0));
    return ToPcm(mix);
}

std::vector<int16_t> Sound::MusicLoop(int chapter, double seconds) {
    // A chapter out of range takes the nearest theme.
    const Theme& t = kThemes[std::clamp(chapter, 0, kChapters)];
    // Whole samples per eighth note, so bars tile the loop exactly.
    const size_t eighth = static_cast<size_t>(std::lround(kRate * 30.0 / t.bpm));
    const size_t bar = eighth * 8;
    // Rounds to whole four-bar progressions, at least one. At 96 bpm a bar is 55128 samples, so 16
    // seconds is 1.6 progressions, which becomes 2: 8 bars, about 20 seconds.
    const size_t bars = 4 * std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * kRate / bar / 4)));
    std::vector<double> mix(bar * bars, 0.0);
    for (size_t b = 0; b < bars; ++b) {
        const int degree = t.chords[b % 4];
        const size_t barStart = b * bar;
        // Bass: the chord's root on beats one and three.
        for (int half = 0; half < 2; ++half)
            AddNote(mix, barStart + half * 4 * eighth, 4 * eighth, Midi(ScaleNote(t, degree) - 24), Wave::Sine, 0.30);
        // Arpeggio of the triad in eighths, rising then falling; the second half of the tune
        // lifts an octave.
        static const int kPattern[8] = {0, 2, 4, 7, 4, 2, 0, 2};
        // Seven scale degrees make an octave; the pattern counts in degrees too, so its thirds
        // follow the key.
        const int lift = b >= bars / 2 ? 7 : 0;
        for (int i = 0; i < 8; ++i)
            AddNote(mix, barStart + i * eighth, eighth, Midi(ScaleNote(t, degree + kPattern[i] + lift)), t.lead, 0.22);
    }
    // At most one bass and one lead note sound at once, so the peak stays within 0.30 + 0.22.
    return ToPcm(mix);
}

std::string Sound::EncodeWav(const std::vector<int16_t>& samples, int rate) {
    std::string out;
    // Bytes are written low first by shifting, as WAV requires, whatever the machine's own order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The size leaves out the 8 bytes of "RIFF" and the size itself: 44 header bytes less 8 is 36.
    u32(36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    // Bytes per second; this, the 2 bytes per frame and the 16 bits below must change together
    // with the sample format.
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return out;
}

}  // namespace placeholder
