/*
 * Holds the built-in colour sets as one constant table and looks them up by name. The table lives
 * for the whole run, so the pointers handed out stay valid and callers must not free them.
 */
#include "tools/placeholder/Palette.h"

namespace placeholder {

namespace {
// Splits 0xRRGGBB into bytes by shifting and cutting to 8 bits: 0x3B4A5A gives r 0x3B, g 0x4A, b
// 0x5A.
constexpr Rgb Hex(uint32_t v) {
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

const Palette kPalettes[] = {
    {"ui",  // slate and cream
     {Hex(0x3B4A5A), Hex(0x5C7A99), Hex(0xE8DCC0), Hex(0xC9A227), Hex(0x8FB3C9), Hex(0xD9534F), Hex(0x6BAF5B),
      Hex(0xF2F2F2)},
     Hex(0x1E262F), Hex(0xFFFFFF)},
    {"1",  // warm wood
     {Hex(0x8B5A2B), Hex(0xA0522D), Hex(0xC68642), Hex(0xDEB887), Hex(0x6B4226), Hex(0xD2691E), Hex(0xF4E1C1),
      Hex(0x8F9779)},
     Hex(0x3B2412), Hex(0xFFF6E8)},
    {"2",  // green garden
     {Hex(0x2E7D32), Hex(0x66BB6A), Hex(0xA5D6A7), Hex(0x8D6E63), Hex(0xFFEB3B), Hex(0x81D4FA), Hex(0x558B2F),
      Hex(0xF8BBD0)},
     Hex(0x1B3A1C), Hex(0xF1F8E9)},
    {"3",  // fairground red and gold
     {Hex(0xC62828), Hex(0xFFC107), Hex(0xE53935), Hex(0xFFD54F), Hex(0x6A1B9A), Hex(0x1565C0), Hex(0xFFF8E1),
      Hex(0xB71C1C)},
     Hex(0x3E0A0A), Hex(0xFFFDE7)},
    {"4",  // sand and sea blue
     {Hex(0xE6C98F), Hex(0xF4E3B5), Hex(0x1E88E5), Hex(0x4FC3F7), Hex(0x0D47A1), Hex(0xFFB74D), Hex(0x80CBC4),
      Hex(0xFFFFFF)},
     Hex(0x0B2A4A), Hex(0xF5FBFF)},
    {"5",  // dusk purple
     {Hex(0x4A148C), Hex(0x7B1FA2), Hex(0xBA68C8), Hex(0xFF8A65), Hex(0x311B92), Hex(0xF8BBD0), Hex(0xFFD54F),
      Hex(0x9575CD)},
     Hex(0x1A0633), Hex(0xF3E5F5)},
};
}  // namespace

const Palette* Palette::Find(const std::string& name) {
    // Compares text exactly, so "UI" or "01" finds nothing and the caller has to handle null.
    for (const Palette& p : kPalettes)
        if (name == p.name) return &p;
    return nullptr;
}

}  // namespace placeholder
