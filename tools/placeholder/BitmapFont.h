#pragma once
#include <cstdint>

namespace placeholder {

// A 5 x 7 pixel font for labels: A-Z (lower case drawn as upper case), 0-9 and a little
// punctuation; anything else is drawn as '?'. Built in, so pictures do not depend on the fonts
// installed on the machine that builds them.
class BitmapFont {
public:
    static constexpr int kWidth = 5;
    static constexpr int kHeight = 7;
    static constexpr int kAdvance = 6;  // a column of space between letters

    // Rows top to bottom; bit 4 is the leftmost column.
    static const uint8_t* Glyph(char c);
};

}  // namespace placeholder
