/*
 * Checks text measurement and line layout against widths taken from the font cache, so no pixel
 * counts are written into the tests. The fixture makes a label of a chosen width, and the tests
 * compare its preferred size and its lines with the measured width of the strings they expect.
 */
#include <gtest/gtest.h>

#include "engine/ui/FontCache.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiWorld.h"

using engine::RectTransform;
using engine::Text;

namespace {

class TextMeasure : public testing_support::UiWorld {
protected:
    // The default width of 0 leaves the text unwrapped, so only its own line breaks count.
    Text* MakeText(const std::string& content, float width = 0) {
        auto* rt = RectTransform::Create("Label", canvas->gameObject());
        rt->SetSizeDelta({width, 40});
        auto* text = rt->gameObject()->AddComponent<Text>();
        text->text = content;
        text->fontSize = 20;
        return text;
    }
    // Uses size 20 and no explicit font, like the labels from MakeText; the two must stay the same
    // for the comparisons to hold.
    float Width(const std::string& s) { return engine::FontCache::LineWidth(nullptr, 20, s); }
};

TEST_F(TextMeasure, PreferredWidthIsTheWidestLineInTheRealFont) {
    Text* text = MakeText("iiii");
    float narrow = text->preferredWidth();
    text->text = "WWWW";
    // The factor of 1.5 would fail if all characters were given the same width.
    EXPECT_GT(text->preferredWidth(), narrow * 1.5f);
    text->text = "ab\nabcd";
    EXPECT_FLOAT_EQ(text->preferredWidth(), Width("abcd"));
    EXPECT_FLOAT_EQ(text->preferredHeight(), text->HeightOf(2));
    text->text = "";
    // Empty text has no size at all, not the height of one line.
    EXPECT_EQ(text->preferredWidth(), 0);
    EXPECT_EQ(text->preferredHeight(), 0);
}

TEST_F(TextMeasure, WrapsAtSpacesToTheBoxWidth) {
    // The 2 extra units keep rounding from forcing an earlier break. Two words fit per line, and
    // the space at the break belongs to neither line.
    Text* text = MakeText("word word word word", Width("word word") + 2);
    auto lines = text->LayoutLines(text->rectTransform()->rect().width);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].plain(), "word word");
    EXPECT_EQ(lines[1].plain(), "word word");
    EXPECT_FLOAT_EQ(text->preferredHeight(), text->HeightOf(2));

    // Narrowed to one word, the same text needs four lines; with overflow allowed the width no
    // longer matters and one line remains.
    text->rectTransform()->SetSizeDelta({Width("word") + 2, 40});
    EXPECT_FLOAT_EQ(text->preferredHeight(), text->HeightOf(4));
    text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_FLOAT_EQ(text->preferredHeight(), text->HeightOf(1));
}

TEST_F(TextMeasure, TextWithoutSpacesBreaksBetweenCharacters) {
    // Six characters in a box wide enough for two give three lines.
    Text* text = MakeText("汉字汉字汉字", Width("汉字") + 1);
    auto lines = text->LayoutLines(text->rectTransform()->rect().width);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].plain(), "汉字");
    // A word longer than the box is cut rather than lost.
    text->text = "abcdefgh";
    text->rectTransform()->SetSizeDelta({Width("abc") + 1, 40});
    std::string joined;
    for (auto& line : text->LayoutLines(text->rectTransform()->rect().width)) joined += line.plain();
    EXPECT_EQ(joined, "abcdefgh");
}

TEST_F(TextMeasure, RichTextTagsTakeNoSpace) {
    Text* text = MakeText("<color=#ff0000>ab</color>cd");
    EXPECT_FLOAT_EQ(text->preferredWidth(), Width("abcd"));
    auto lines = text->LayoutLines(0);
    ASSERT_EQ(lines.size(), 1u);
    // The text splits where the colour changes: "ab" carries the tag's colour and "cd" has none of
    // its own.
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_TRUE(lines[0].runs[0].hasColor);
    EXPECT_EQ(lines[0].runs[0].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(lines[0].runs[1].hasColor);

    // Known tags are removed even when left unclosed, as with the last one, while the size tag
    // stays as plain text.
    EXPECT_EQ(Text::StripRichText("<b>x</b><size=3>y</size> <i>z"), "x<size=3>y</size> z");
    text->supportRichText = false;
    EXPECT_FLOAT_EQ(text->preferredWidth(), Width("<color=#ff0000>ab</color>cd"));
}

TEST_F(TextMeasure, LargerFontIsTaller) {
    Text* text = MakeText("Ag");
    float small = text->preferredHeight();
    text->fontSize = 40;
    // The size doubles from 20 to 40; 1.8 instead of 2 leaves room for rounding in the font's line
    // height.
    EXPECT_GT(text->preferredHeight(), small * 1.8f);
}

}  // namespace
