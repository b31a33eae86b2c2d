#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Opened fonts per (font, pixel size), measured and drawn through SDL_ttf (FreeType). A null font
// means the engine's default font. Main thread only; closed when the player is torn down.
class FontCache {
public:
    // Null (with one error logged per font) when the font cannot be opened.
    static TTF_Font* Open(const std::shared_ptr<Font>& font, int size);
    // Width in pixels of one line of UTF-8 text.
    static float LineWidth(const std::shared_ptr<Font>& font, int size, std::string_view utf8);
    // Advance of one code point.
    static float Advance(const std::shared_ptr<Font>& font, int size, char32_t codePoint);
    // Height of one line (ascent + descent).
    static float LineHeight(const std::shared_ptr<Font>& font, int size);

    // The default font file: a CJK-capable system font, or what a test or the front end set.
    static const std::string& DefaultFontPath();
    static void SetDefaultFontPath(std::string path);
};

}  // namespace engine
