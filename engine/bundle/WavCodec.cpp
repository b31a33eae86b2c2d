/*
 * Reads and writes WAV sounds as 16-bit samples in memory. Decoding walks the file chunk by chunk,
 * skips unknown ones and stops at the first data chunk, which must come after the format chunk.
 * Encoding writes a fixed 44-byte header, then the samples. Numbers are put together and taken
 * apart byte by byte, so the host's byte order does not matter.
 */
#include "engine/bundle/WavCodec.h"

namespace engine {

namespace {
// Does no bounds check of its own, so callers must make sure of at + 4 <= b.size(). Going through
// uint8_t stops a negative char from spreading its sign; the bytes 44 AC 00 00 give 44100.
uint32_t U32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
}  // namespace

bool DecodeWav(std::string_view b, WavSound& out, std::string& error) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    int bits = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        uint64_t size = U32(b, at + 4);
        size_t body = at + 8;
        // The loop condition keeps body within b.size(), so the subtraction cannot wrap.
        if (size > b.size() - body) {
            error = "WAV chunk '" + std::string(id) + "' runs past the end of the file";
            return false;
        }
        if (id == "fmt ") {
            if (size < 16) {
                error = "WAV format chunk too short";
                return false;
            }
            uint16_t format = U16(b, body);
            // These fields are written before they are checked, so a failed decode can leave out
            // changed.
            out.channels = U16(b, body + 2);
            out.frequency = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            if (format != 1 || (bits != 8 && bits != 16) || out.channels < 1 || out.channels > 8 || out.frequency < 1 ||
                out.frequency > 384000) {
                error = "unsupported WAV format (PCM 8/16-bit, 1-8 channels only)";
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "WAV data before its format chunk";
                return false;
            }
            // An odd last byte of 16-bit data is dropped: 5 bytes give 2 samples.
            size_t count = bits == 16 ? size / 2 : size;
            out.samples.resize(count);
            for (size_t i = 0; i < count; ++i) {
                // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
                // becomes 32512.
                if (bits == 16)
                    out.samples[i] = static_cast<int16_t>(U16(b, body + 2 * i));
                else
                    out.samples[i] = static_cast<int16_t>((static_cast<int>(static_cast<uint8_t>(b[body + i])) - 128) << 8);
            }
            return true;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: size 5 moves on
        // by 6.
        at = body + size + (size & 1);
    }
    error = haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk";
    return false;
}

std::string EncodeWav(const WavSound& sound) {
    std::string out;
    uint32_t dataSize = static_cast<uint32_t>(sound.samples.size() * 2);
    out += "RIFF";
    // The bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data chunk's
    // header, then the samples.
    Put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(sound.channels));
    Put32(out, static_cast<uint32_t>(sound.frequency));
    // Bytes per second: 44100 Hz in stereo gives 176400.
    Put32(out, static_cast<uint32_t>(sound.frequency * sound.channels * 2));
    Put16(out, static_cast<uint16_t>(sound.channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataSize);
    for (int16_t s : sound.samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace engine
