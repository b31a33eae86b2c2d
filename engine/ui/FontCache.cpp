/*
 * Opens fonts through SDL_ttf once per font and size, and measures text with them. Each measuring
 * call goes through Open, which starts SDL_ttf when needed and remembers the result. Open fonts,
 * errors already logged and the default path share one state. Changing the default path or tearing
 * the state down closes the fonts, so a pointer from Open must not be kept across either.
 */
#include "engine/ui/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"

namespace engine {

namespace {
struct Entry {
    std::shared_ptr<Font> keep;  // the bytes the opened font reads from
    TTF_Font* ttf = nullptr;
};

struct State {
    std::map<std::pair<const Font*, int>, Entry> fonts;
    std::set<std::string> reported;
    std::string defaultPath;
};

void CloseAll();

// Fonts close with the player; the default path stays.
State& S() {
    static PerRun<State> s{[] { return State{}; }, [](State&) { CloseAll(); }};
    return *s;
}

void CloseAll() {
    for (auto& [key, entry] : S().fonts)
        if (entry.ttf) TTF_CloseFont(entry.ttf);
    S().fonts.clear();
    // Forgetting the reports lets a font that still fails be logged again after a path change.
    S().reported.clear();
}

void ReportOnce(const std::string& what) {
    if (S().reported.insert(what).second) Debug::LogError(what);
}

std::string FindSystemFont() {
    const char* candidates[] = {
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const char* c : candidates)
        if (std::filesystem::exists(c)) return c;
    // With neither file present a path is still returned, so the failed open has a name to report.
    return candidates[0];
}
}  // namespace

const std::string& FontCache::DefaultFontPath() {
    if (S().defaultPath.empty()) S().defaultPath = FindSystemFont();
    return S().defaultPath;
}

void FontCache::SetDefaultFontPath(std::string path) {
    // Null-font entries were opened from the old path under a key that does not include it, so
    // they would go on being returned if they stayed.
    CloseAll();
    S().defaultPath = std::move(path);
}

TTF_Font* FontCache::Open(const std::shared_ptr<Font>& font, int size) {
    if (size <= 0) return nullptr;
    State& s = S();
    auto key = std::make_pair(font.get(), size);
    // A null stored by a failed open is returned here too, so a bad font is not opened again on
    // each measurement. A failed SDL_ttf start below is not stored, and the next call tries again.
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second.ttf;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        ReportOnce(std::string("font engine failed to start: ") + TTF_GetError());
        return nullptr;
    }
    Entry entry;
    entry.keep = font;
    std::string label;
    if (font && !font->bytes.empty()) {
        label = font->name;
        // SDL reads these bytes in place without copying, which is why the entry holds on to the
        // font. The 1 passed below hands the stream to SDL_ttf to close.
        SDL_RWops* rw = SDL_RWFromConstMem(font->bytes.data(), static_cast<int>(font->bytes.size()));
        entry.ttf = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    } else {
        label = font && !font->filePath.empty() ? font->filePath : DefaultFontPath();
        entry.ttf = TTF_OpenFont(label.c_str(), size);
    }
    if (!entry.ttf) ReportOnce("font '" + label + "' could not be opened: " + TTF_GetError());
    TTF_Font* ttf = entry.ttf;
    s.fonts.emplace(key, std::move(entry));
    return ttf;
}

float FontCache::LineWidth(const std::shared_ptr<Font>& font, int size, std::string_view utf8) {
    TTF_Font* ttf = Open(font, size);
    if (!ttf || utf8.empty()) return 0;
    // A string_view need not end in a zero byte, which TTF_SizeUTF8 relies on, hence the copy.
    std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(ttf, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

float FontCache::Advance(const std::shared_ptr<Font>& font, int size, char32_t codePoint) {
    TTF_Font* ttf = Open(font, size);
    if (!ttf) return 0;
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(ttf, static_cast<Uint32>(codePoint), &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
    return static_cast<float>(advance);
}

float FontCache::LineHeight(const std::shared_ptr<Font>& font, int size) {
    TTF_Font* ttf = Open(font, size);
    return ttf ? static_cast<float>(TTF_FontHeight(ttf)) : 0.f;
}

}  // namespace engine
