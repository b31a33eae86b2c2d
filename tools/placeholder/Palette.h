#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace placeholder {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The colours of one chapter (or of the shared UI), so every scene reads as one place.
struct Palette {
    const char* name;
    std::array<Rgb, 8> fills;
    Rgb outline;  // also the label colour on light fills
    Rgb light;    // the label colour on dark fills

    // "ui" or the chapter number "1" to "5"; null for anything else.
    static const Palette* Find(const std::string& name);
};

}  // namespace placeholder
