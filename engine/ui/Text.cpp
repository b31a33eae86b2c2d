/*
 * Turns a UTF-8 string into styled, wrapped lines and measures them. WalkRichText cuts the string
 * into spans of one style, LayoutLines decodes these into single characters, breaks them at the
 * given width and joins equal styles back into runs. Results are kept in two caches, one unwrapped
 * for preferredWidth and one wrapped for preferredHeight and DrawnLines. A width of 0 means no
 * wrapping throughout.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// The style in force at one point of the text. Equality decides whether neighbouring characters
// share a run, so a new style field must be compared here too.
struct Style {
    Color color;
    bool hasColor = false;
    bool bold = false;
    bool italic = false;
    bool operator==(const Style& o) const {
        return color == o.color && hasColor == o.hasColor && bold == o.bold && italic == o.italic;
    }
};

// One character. The code point serves measuring and breaking, while the source bytes are what
// reaches the output, so malformed input passes through unchanged.
struct Unit {
    char32_t cp;
    std::string bytes;
    Style style;
};

// Decodes one code point; a malformed byte reads as U+FFFD and consumes one byte.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    // The caller must make sure that i is inside s.
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xE4 >> 4 is 14, so three bytes. Zero marks a byte
    // that cannot start a character.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Drops the length bits: for three bytes the mask is 0x0F, so 0xE4 leaves 4. The bytes E4 BD
    // A0 then build up 0x4, 0x13D and 0x4F60.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((cc >> 6) != 2) {
            // Steps over the lead byte only, so a valid character right after a broken one is
            // still read.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<size_t>(len);
    return cp;
}

// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Splits rich text into styled spans; tags that are not understood stay in the text.
template <class Emit>
void WalkRichText(std::string_view text, Color base, Emit emit) {
    // The bottom entry is the base style. Closing tags pop only while more than one entry is left,
    // so back() is valid throughout.
    std::vector<Style> stack{Style{base}};
    size_t i = 0, plainStart = 0;
    // Emits the pending text in the style on top of the stack, so it has to run before a tag
    // pushes or pops.
    auto flush = [&](size_t end) {
        if (end > plainStart) emit(text.substr(plainStart, end - plainStart), stack.back());
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = text.find('>', i);
        // A '<' that is never closed makes the rest plain text.
        if (close == std::string_view::npos) break;
        std::string_view tag = text.substr(i + 1, close - i - 1);
        Style next = stack.back();
        bool open = false, closing = false;
        if (tag == "b") {
            next.bold = open = true;
        } else if (tag == "i") {
            next.italic = open = true;
        } else if (tag.rfind("color=", 0) == 0) {
            std::string value(tag.substr(6));
            // The colour may be quoted; the size check keeps a lone quote from being cut as a
            // pair.
            if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2)
                value = value.substr(1, value.size() - 2);
            Color c;
            // A colour that does not parse leaves open false, so the tag is shown as written.
            if (Color::FromHex(value.c_str(), c)) {
                next.color = c;
                next.hasColor = open = true;
            }
        } else if ((tag == "/b" || tag == "/i" || tag == "/color") && stack.size() > 1) {
            closing = true;
        }
        if (!open && !closing) {
            // plainStart stays where it is, which makes the tag part of the next span.
            i = close + 1;
            continue;
        }
        flush(i);
        if (open)
            stack.push_back(next);
        else
            stack.pop_back();
        i = close + 1;
        plainStart = i;
    }
    flush(text.size());
}
}  // namespace

std::string TextLine::plain() const {
    std::string s;
    for (auto& r : runs) s += r.text;
    return s;
}

std::vector<TextRun> Text::ParseRichText(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    WalkRichText(text, base, [&](std::string_view span, const Style& st) {
        runs.push_back({std::string(span), st.color, st.hasColor, st.bold, st.italic});
    });
    return runs;
}

std::string Text::StripRichText(std::string_view text) {
    std::string out;
    // Uses the same walk as drawing, so exactly the tags that take effect are removed; the colour
    // has no influence here.
    WalkRichText(text, Color::white(), [&](std::string_view span, const Style&) { out += span; });
    return out;
}

float Text::lineHeight() const { return FontCache::LineHeight(font, fontSize); }

// The first line takes its full height and spacing applies to those after it. Three lines of 20 at
// spacing 1.5 take 20 + 2 * 30 = 80.
float Text::HeightOf(size_t lineCount) const {
    if (lineCount == 0) return 0;
    float lh = lineHeight();
    return lh + static_cast<float>(lineCount - 1) * lh * lineSpacing;
}

// Greedy wrapping: characters are added until one does not fit, then the line is cut at its last
// break and the remainder starts the next line.
std::vector<TextLine> Text::LayoutLines(float width) const {
    std::vector<Unit> units;
    auto addSpan = [&](std::string_view span, const Style& st) {
        size_t i = 0;
        while (i < span.size()) {
            size_t start = i;
            char32_t cp = NextCodePoint(span, i);
            units.push_back({cp, std::string(span.substr(start, i - start)), st});
        }
    };
    if (supportRichText)
        WalkRichText(text, color, addSpan);
    else
        addSpan(text, Style{color});

    std::vector<TextLine> lines;
    std::vector<Unit> cur;
    float curWidth = 0;
    // Takes the line by value; callers move cur in and then clear or refill it. Trailing spaces
    // are dropped before measuring, so they do not count towards the width.
    auto emit = [&](std::vector<Unit> line) {
        while (!line.empty() && line.back().cp == ' ') line.pop_back();
        TextLine out;
        for (auto& u : line) {
            if (out.runs.empty() || !(Style{out.runs.back().color, out.runs.back().hasColor, out.runs.back().bold,
                                            out.runs.back().italic} == u.style))
                out.runs.push_back({"", u.style.color, u.style.hasColor, u.style.bold, u.style.italic});
            out.runs.back().text += u.bytes;
        }
        // Measured on the whole line, not summed from the advances used for wrapping.
        out.width = FontCache::LineWidth(font, fontSize, out.plain());
        lines.push_back(std::move(out));
    };
    // The last place the current line may end: before a space, or around a character of a
    // script written without spaces.
    auto lastBreak = [&]() -> size_t {
        // Stops at 1 because a break at 0 would leave an empty line; 0 means that no break was
        // found.
        for (size_t k = cur.size(); k-- > 1;) {
            if (cur[k].cp == ' ' || BreaksAnywhere(cur[k].cp) || BreaksAnywhere(cur[k - 1].cp)) return k;
        }
        return 0;
    };
    for (auto& u : units) {
        if (u.cp == '\n') {
            emit(std::move(cur));
            cur.clear();
            curWidth = 0;
            continue;
        }
        float advance = FontCache::Advance(font, fontSize, u.cp);
        // An empty line accepts any character, so one wider than the box still gets placed.
        if (width > 0 && !cur.empty() && curWidth + advance > width) {
            // A space that does not fit is itself the break and is not carried over.
            if (u.cp == ' ') {
                emit(std::move(cur));
                cur.clear();
                curWidth = 0;
                continue;
            }
            size_t at = BreaksAnywhere(u.cp) ? cur.size() : lastBreak();
            // A word longer than the line is split where it overflows.
            if (at == 0) at = cur.size();
            // If five characters fit, "ab cde" overflows at "e": the break is at 2, "ab" is
            // emitted, the space is skipped and "cd" starts the next line, where "e" joins it.
            std::vector<Unit> rest(cur.begin() + static_cast<std::ptrdiff_t>(at), cur.end());
            cur.resize(at);
            emit(std::move(cur));
            size_t skip = 0;
            while (skip < rest.size() && rest[skip].cp == ' ') ++skip;
            cur.assign(rest.begin() + static_cast<std::ptrdiff_t>(skip), rest.end());
            curWidth = 0;
            for (auto& r : cur) curWidth += FontCache::Advance(font, fontSize, r.cp);
        }
        cur.push_back(u);
        curWidth += advance;
    }
    // Empty text gives no lines, while text ending in a newline gives a last empty one.
    if (!cur.empty() || !lines.empty() || !units.empty()) emit(std::move(cur));
    return lines;
}

// The returned lines live in the cache, so a later call with changed inputs replaces them under
// any reference still held.
const std::vector<TextLine>& Text::Cached(Cache& cache, float width) const {
    if (!cache.valid || cache.text != text || cache.font != font.get() || cache.size != fontSize ||
        cache.width != width || cache.rich != supportRichText) {
        cache.lines = LayoutLines(width);
        cache.valid = true;
        cache.text = text;
        cache.font = font.get();
        cache.size = fontSize;
        cache.width = width;
        cache.rich = supportRichText;
    }
    return cache.lines;
}

float Text::WrapWidth() const {
    if (horizontalOverflow != HorizontalWrapMode::Wrap) return 0;
    RectTransform* rt = rectTransform();
    // A box of no width would put every character on its own line; treat it as unwrapped.
    float w = rt ? rt->rect().width : 0;
    return w > 0 ? w : 0;
}

float Text::preferredWidth() const {
    float widest = 0;
    // Has its own cache, so asking for the width does not throw away the wrapped lines.
    for (auto& line : Cached(m_unwrapped, 0)) widest = std::max(widest, line.width);
    return widest;
}

// Depends on the box's present width, so the width has to be settled before this is asked.
float Text::preferredHeight() const { return HeightOf(Cached(m_wrapped, WrapWidth()).size()); }

}  // namespace engine
