#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// RGBA8 pixels, rows top to bottom.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Largest side accepted from a file, so a forged header cannot ask for gigabytes.
inline constexpr int kMaxPngSide = 8192;

bool DecodePng(std::string_view bytes, PngImage& out, std::string& error);
// The picture's size from its header chunk alone; the rest of the file is not looked at.
bool ReadPngSize(std::string_view bytes, int& width, int& height, std::string& error);
// Same pixels -> same bytes.
bool EncodePng(const PngImage& image, std::string& out, std::string& error);

}  // namespace engine
