#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/placeholder/Palette.h"

namespace placeholder {

enum class Shape { Rect, Round, Ellipse, Triangle, Diamond, Star, Hexagon };

struct PictureSpec {
    int width = 64;
    int height = 64;
    Shape shape = Shape::Rect;
    Rgb fill;
    Rgb outline;
    Rgb labelColor;
    std::string label;  // '\n' breaks lines
};

// A flat shape filling the picture, a thin outline and a centred label, as RGBA rows top to
// bottom. The same input always gives the same pixels.
class Picture {
public:
    static constexpr int kMaxSide = 4096;

    static bool ParseShape(const std::string& name, Shape& out);
    // Fill, outline and label colours from a palette entry: a fill index 0..7 or "#RRGGBB".
    static bool ChooseColors(const Palette& palette, const std::string& color, PictureSpec& spec, std::string& error);

    static std::vector<uint8_t> Render(const PictureSpec& spec);
    // PNG bytes (8-bit RGBA, no time stamp, fixed compression), or empty with the error.
    static std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba, std::string& error);
};

}  // namespace placeholder
