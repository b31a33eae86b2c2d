/*
 * Checks the placeholder sound code by generating samples, encoding them as WAV and reading the
 * result back with a small strict parser. Tones are tested for header fields, length, silent ends
 * and loudness, and music loops for duration, silent ends, clipping and being different from one
 * another. The fixture tests compare files from single runs and batch runs byte for byte, then
 * pass bad arguments to SoundTool::Run and expect status 2, a message and no file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
#include "tests/tools/RunTool.h"
#include "tools/placeholder/Sound.h"
#include "tools/placeholder/SoundTool.h"

using placeholder::Sound;
using placeholder::SoundTool;
using placeholder::ToneSpec;

namespace {

// ok becomes true only after every check in ParseWav has passed. Until then the other fields may
// be partly filled, so tests look at ok first.
struct Wav {
    bool ok = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

// WAV stores numbers with the least significant byte first, the reverse of PNG. Each byte goes
// through uint8_t so that a negative char does not spread its sign.
uint32_t Le32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}
// Bytes 0x22 and 0x56 give 0x5622, which is 22050.
uint16_t Le16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }

// Accepts one layout only: a 12-byte RIFF header, a 24-byte format chunk and an 8-byte data
// header, 44 bytes before the samples. A file with extra chunks before the data is rejected. The
// length check comes first because the fixed offsets rely on it.
Wav ParseWav(const std::string& s) {
    Wav w;
    // The RIFF size leaves out the first 8 bytes, the tag and the size field itself.
    if (s.size() < 44 || s.substr(0, 4) != "RIFF" || s.substr(8, 4) != "WAVE" || Le32(s, 4) != s.size() - 8) return w;
    if (s.substr(12, 4) != "fmt " || Le32(s, 16) != 16 || s.substr(36, 4) != "data") return w;
    w.format = Le16(s, 20);
    w.channels = Le16(s, 22);
    w.rate = Le32(s, 24);
    w.bits = Le16(s, 34);
    // The two derived fields must agree with the basic ones. For 22050 Hz, one channel and 16 bits
    // they are 44100 bytes a second and 2 bytes a frame.
    if (Le32(s, 28) != w.rate * w.channels * w.bits / 8 || Le16(s, 32) != w.channels * w.bits / 8) return w;
    const uint32_t bytes = Le32(s, 40);
    // The data must fill the rest of the file, and an odd byte count would make the loop below
    // read past the end.
    if (bytes != s.size() - 44 || bytes % 2) return w;
    for (size_t i = 44; i < s.size(); i += 2) w.samples.push_back(static_cast<int16_t>(Le16(s, i)));
    w.ok = true;
    return w;
}

int Peak(const std::vector<int16_t>& s) {
    int peak = 0;
    // Widening to int first lets -32768 become 32768, which int16_t cannot hold. An empty list
    // gives 0.
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

TEST(PlaceholderSound, TonesAreWellFormedAndStartAndEndSilent) {
    struct Case {
        std::vector<double> notes;
        int ms;
        placeholder::Wave wave;
        double volume;
    } cases[] = {
        {{880}, 60, placeholder::Wave::Sine, 0.6},
        {{523.25, 659.25, 783.99}, 90, placeholder::Wave::Triangle, 0.5},
        {{220, 110}, 120, placeholder::Wave::Square, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notes.size());
        ToneSpec spec{c.notes, c.ms, c.wave, c.volume};
        Wav w = ParseWav(Sound::EncodeWav(Sound::Tone(spec)));
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.rate, 22050u);
        // The division is done per note and drops the fraction before multiplying. At 90 ms,
        // 1984.5 becomes 1984 samples, so three notes give 5952.
        EXPECT_EQ(w.samples.size(), c.notes.size() * (static_cast<size_t>(c.ms) * 22050 / 1000));  // whole samples a note
        EXPECT_EQ(w.samples.front(), 0);
        EXPECT_EQ(w.samples.back(), 0);
        // The peak must reach half the requested volume without going above it. At volume 0.6 that
        // means more than 9830.1 and at most 19661, where the added 1 allows for rounding.
        EXPECT_GT(Peak(w.samples), 32767 * c.volume * 0.5);
        EXPECT_LE(Peak(w.samples), static_cast<int>(32767 * c.volume) + 1);
    }
}

TEST(PlaceholderSound, MusicLoopsAreWholeBarsThatJoinWithoutAClick) {
    std::vector<std::vector<int16_t>> loops;
    // The upper bound is included, so this makes kChapters + 1 loops, counting chapter 0.
    for (int chapter = 0; chapter <= Sound::kChapters; ++chapter) {
        SCOPED_TRACE(chapter);
        // Twelve seconds is a request; whole bars can make the loop shorter or longer, so the test
        // accepts a range around it.
        auto loop = Sound::MusicLoop(chapter, 12);
        const double seconds = static_cast<double>(loop.size()) / Sound::kRate;
        EXPECT_GT(seconds, 8);
        EXPECT_LT(seconds, 16);
        // With silence at both ends, going from the last sample back to the first makes no jump.
        EXPECT_EQ(loop.front(), 0);
        EXPECT_EQ(loop.back(), 0);
        EXPECT_GT(Peak(loop), 8000);
        EXPECT_LT(Peak(loop), 32767);  // no clipping
        for (auto& other : loops) EXPECT_NE(loop, other);  // each chapter has its own tune
        loops.push_back(std::move(loop));
    }
}

class PlaceholderSoundTool : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
};

TEST_F(PlaceholderSoundTool, SameInputGivesTheSameBytesFromEveryPath) {
    ASSERT_EQ(tools_test::RunTool("kestrel_placeholder_sound", {"--out", Path("a.wav"), "--music", "3", "--seconds", "6"}), 0);
    ASSERT_EQ(tools_test::RunTool("kestrel_placeholder_sound", {"--out", Path("b.wav"), "--music", "3", "--seconds", "6"}), 0);
    ASSERT_EQ(tools_test::RunTool("kestrel_placeholder_sound",
                                  {"--out", Path("c.wav"), "--tone", "880,1320", "--note-ms", "50", "--wave", "square"}),
              0);
    // The list gives notes and numbers as JSON values where the command line gives text such as
    // "880,1320". Both forms must lead to the same bytes.
    std::ofstream(Path("list.json")) << R"([{"name": "bgm3", "music": 3, "seconds": 6},
                                            {"name": "click", "tone": [880, 1320], "note_ms": 50, "wave": "square"}])";
    ASSERT_EQ(tools_test::RunTool("kestrel_placeholder_sound", {"--batch", Path("list.json"), "--out-dir", dir.path()}), 0);
    const std::string a = tools_test::ReadAll(Path("a.wav"));
    EXPECT_TRUE(ParseWav(a).ok);
    EXPECT_EQ(a, tools_test::ReadAll(Path("b.wav")));
    EXPECT_EQ(a, tools_test::ReadAll(Path("bgm3.wav")));
    EXPECT_EQ(tools_test::ReadAll(Path("c.wav")), tools_test::ReadAll(Path("click.wav")));
    // 50 ms is 1102.5 samples, cut to 1102 for each note, so two notes give 2204.
    EXPECT_EQ(ParseWav(tools_test::ReadAll(Path("c.wav"))).samples.size(), 2u * (50 * 22050 / 1000));
}

TEST_F(PlaceholderSoundTool, BadRequestsFailWithAMessageAndWriteNothing) {
    std::ofstream(Path("escape.json")) << R"([{"name": "a/b", "tone": [440]}])";
    std::ofstream(Path("neither.json")) << R"([{"name": "x"}])";
    std::ofstream(Path("badwave.json")) << R"([{"name": "x", "tone": [440], "wave": "saw"}])";
    std::ofstream(Path("broken.json")) << R"([{"name": )";
    const std::string out = Path("out.wav");
    // The first two cases give neither a tone nor music, and then both. The others each break one
    // value or option, or use one of the bad lists above.
    const std::vector<std::vector<std::string>> cases = {
        {"--out", out},
        {"--out", out, "--tone", "440", "--music", "1"},
        {"--out", out, "--tone", "440,abc"},
        {"--out", out, "--tone", "5"},
        {"--out", out, "--tone", "440", "--note-ms", "0"},
        {"--out", out, "--tone", "440", "--volume", "1.5"},
        {"--out", out, "--tone", "440", "--wave", "saw"},
        {"--out", out, "--music", "6"},
        {"--out", out, "--music", "1.5"},
        {"--out", out, "--music", "1", "--seconds", "0"},
        {"--out", out, "--music", "1", "--seconds", "nan"},
        {"--out", out, "--music", "1", "--tempo", "90"},
        {"--batch", Path("escape.json"), "--out-dir", dir.path()},
        {"--batch", Path("neither.json"), "--out-dir", dir.path()},
        {"--batch", Path("badwave.json"), "--out-dir", dir.path()},
        {"--batch", Path("broken.json"), "--out-dir", dir.path()},
    };
    for (const auto& args : cases) {
        // Running in this process lets the test read the message, which RunTool would discard.
        std::ostringstream err;
        std::string line;
        for (auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(SoundTool::Run(args, err), 2);
        EXPECT_FALSE(err.str().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    // The slash in the name "a/b" must be refused, not taken as a sub-folder.
    EXPECT_FALSE(std::filesystem::exists(Path("a/b.wav")));
}

}  // namespace
