#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/LayoutField.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A stretch of text in one style.
struct TextRun {
    std::string text;
    Color color;         // the text's colour unless a colour tag set one
    bool hasColor = false;
    bool bold = false;
    bool italic = false;
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
    std::string plain() const;
};

// UTF-8 text in a font and size, measured with the real font. Rich text understands
// <color=#RRGGBB[AA]>, <b> and <i>; any other tag stays as written.
class Text : public Graphic, public ILayoutElement {
public:
    Text() { m_uiKind |= ui_kind::kText | ui_kind::kLayoutElement; }

    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

    LayoutString text;
    LayoutField<std::shared_ptr<Font>> font;  // null: the engine's default font
    LayoutField<int> fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    LayoutField<float> lineSpacing = 1;
    LayoutField<bool> supportRichText = true;
    LayoutField<HorizontalWrapMode> horizontalOverflow = HorizontalWrapMode::Wrap;
    LayoutField<VerticalWrapMode> verticalOverflow = VerticalWrapMode::Truncate;

    // The widest line, unwrapped.
    float preferredWidth() const override;
    // All lines, wrapped to the box's current width when wrapping.
    float preferredHeight() const override;

    // The lines as drawn in a box of this width (no wrapping when width <= 0).
    std::vector<TextLine> LayoutLines(float width) const;
    // The lines as drawn in the box now (kept until the text, font or box width changes).
    const std::vector<TextLine>& DrawnLines() const { return Cached(m_wrapped, WrapWidth()); }
    float lineHeight() const;
    float HeightOf(size_t lineCount) const;

    static std::vector<TextRun> ParseRichText(std::string_view text, Color base);
    static std::string StripRichText(std::string_view text);

private:
    struct Cache {
        bool valid = false;
        std::string text;
        const Font* font = nullptr;
        int size = 0;
        float width = 0;
        bool rich = false;
        std::vector<TextLine> lines;
    };
    const std::vector<TextLine>& Cached(Cache& cache, float width) const;
    float WrapWidth() const;
    mutable Cache m_unwrapped;
    mutable Cache m_wrapped;
};

}  // namespace engine
