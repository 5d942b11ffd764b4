// Text layout with rich-text size tags: line breaks, widths and heights with the real system font.
#include <cmath>
#include <string>

#include "engine/sdl/text_layout.h"
#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

// Measures text through the display's own font library. Lay uses font size 40 in a box 400 high,
// so the 50%, 200% and size-80 expectations, and the vertical alignment sums, all follow from
// those two numbers.
class TextLayoutTest : public TestSupport::DisplayFixture {
  protected:
    TextLayout Lay(const std::string& text, float boxWidth, bool wrap = true,
                   TextAnchor alignment = TextAnchor::UpperLeft) {
        TextLayoutSettings settings;
        settings.FontSize = 40;
        settings.BoxWidth = boxWidth;
        settings.BoxHeight = 400;
        settings.Wrap = wrap;
        settings.Alignment = alignment;
        TextLayout result;
        LayoutText(text, settings, display->Fonts(), result);
        return result;
    }
    std::string LineText(const TextLayout& layout, std::size_t line) {
        std::string text;
        // First and Count describe a slice of the layout's single Glyphs array, so a line has no
        // text of its own. The caller must pass an index below Lines.size(), which the tests
        // assert first.
        for (std::size_t k = layout.Lines[line].First;
             k < layout.Lines[line].First + layout.Lines[line].Count; ++k) {
            const char32_t c = layout.Glyphs[k].Codepoint;
            // A non-ASCII glyph becomes one '?', which keeps one character of the result per
            // glyph.
            if (c < 0x80)
                text += static_cast<char>(c);
            else
                text += '?';
        }
        return text;
    }
};

TEST_F(TextLayoutTest, TheSystemFontCoversLatinAndCyrillic) {
    ASSERT_FALSE(display->Fonts().FontPath().empty());
    for (char32_t c : {U'A', U'z', U'Ж', U'я', U'ё'}) {
        const Glyph& glyph = display->Fonts().GlyphFor(40, c);
        EXPECT_GT(glyph.Advance, 0) << static_cast<int>(c);
        EXPECT_TRUE(glyph.Image) << static_cast<int>(c);
    }
}

TEST_F(TextLayoutTest, SizeTagsScaleTheirGlyphsAndTheLine) {
    const TextLayout plain = Lay("ab", 1000);
    const TextLayout half = Lay("<size=50%>ab</size>", 1000);
    const TextLayout absolute = Lay("<size=80>ab</size>", 1000);
    ASSERT_EQ(plain.Glyphs.size(), 2u);
    ASSERT_EQ(half.Glyphs.size(), 2u);
    // Half of 40 is 20, and the absolute size 80 is twice 40. The tolerances leave room because
    // metrics at another size need not be an exact multiple.
    EXPECT_NEAR(half.Width, plain.Width / 2, 2);
    EXPECT_NEAR(absolute.Width, plain.Width * 2, 3);
    EXPECT_NEAR(absolute.Height, plain.Height * 2, 3);

    // A big word raises the line; the small letters share its baseline (their tops sit lower).
    const TextLayout mixed = Lay("a<size=200%>B</size>a", 1000);
    ASSERT_EQ(mixed.Lines.size(), 1u);
    EXPECT_NEAR(mixed.Height, absolute.Height, 2);
    // Y grows downwards, so the greater Y of the small letter means its top is lower than the big
    // one's.
    EXPECT_GT(mixed.Glyphs[0].Y, mixed.Glyphs[1].Y);
    EXPECT_EQ(mixed.Glyphs[0].Y, mixed.Glyphs[2].Y);
}

TEST_F(TextLayoutTest, TagsThatAreNotOursAreShownAsText) {
    for (const std::string text : {"<b>x</b>", "<size=>x", "<size=abc%>x", "a < b", "<color=red>x"}) {
        // The 2000-wide box keeps the samples from wrapping, and the blanks in "a < b" count as
        // glyphs too.
        const TextLayout layout = Lay(text, 2000);
        // The right side counts bytes and the left side counts glyphs. They can be compared
        // because the samples are plain ASCII.
        EXPECT_EQ(layout.Glyphs.size(), StripRichText(text).size()) << text;
        EXPECT_EQ(StripRichText(text), text);
    }
    EXPECT_EQ(StripRichText("<size=150%>Big</size> <color=#ff0000>red</color>"), "Big red");
}

TEST_F(TextLayoutTest, WrappingBreaksAtBlanksAndInsideWordsWiderThanTheBox) {
    const float word = Lay("word", 1000).Width;
    // A trailing blank does not count in a line's width, so the blank is measured from its glyph's
    // advance instead of from a laid-out line.
    const float space = static_cast<float>(display->Fonts().GlyphFor(40, U' ').Advance);

    // Two words fit exactly; the third goes down.
    const TextLayout three = Lay("word word word", word * 2 + space + 1);
    ASSERT_EQ(three.Lines.size(), 2u);
    // The blank at the break stays with the first line's glyphs even though its width is left out,
    // so no glyph is lost by wrapping.
    EXPECT_EQ(LineText(three, 0), "word word ");
    EXPECT_EQ(LineText(three, 1), "word");
    EXPECT_NEAR(three.Lines[0].Width, word * 2 + space, 0.5);  // the trailing blank does not count
    EXPECT_FLOAT_EQ(three.Lines[1].Top, three.Lines[0].Height);

    // A word wider than the box is cut between letters.
    const TextLayout cut = Lay("wordwordword", word + 1);
    // Twelve letters in a box one unit wider than four of them give three lines of four.
    ASSERT_EQ(cut.Lines.size(), 3u);
    EXPECT_EQ(LineText(cut, 1), "word");

    // A size tag inside the wrapped text: the big word is measured at its size.
    const TextLayout tagged = Lay("word <size=200%>word</size>", word * 2 + space + 1);
    // At 200% the tagged word is about two words wide. With the first word and the blank it would
    // need three words plus a blank, but the box holds two words plus a blank, so it moves down
    // whole. Measured at the base size it would have stayed on the first line.
    ASSERT_EQ(tagged.Lines.size(), 2u);
    EXPECT_GT(tagged.Lines[1].Height, tagged.Lines[0].Height * 1.8);

    // Line breaks in the text, and no wrapping at all.
    EXPECT_EQ(Lay("a\nb\n\nc", 1000).Lines.size(), 4u);
    // With wrapping off, a box far narrower than the text still gives one line.
    EXPECT_EQ(Lay("word word word word", 10, false).Lines.size(), 1u);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    const float width = Lay("word", 1000).Width;
    const TextLayout left = Lay("word", 1000, true, TextAnchor::UpperLeft);
    const TextLayout center = Lay("word", 1000, true, TextAnchor::MiddleCenter);
    const TextLayout right = Lay("word", 1000, true, TextAnchor::LowerRight);
    EXPECT_FLOAT_EQ(left.Glyphs[0].X, 0);
    // The expected start is rounded as well, because centring can leave a fraction: a width of 95
    // would give 452.5.
    EXPECT_NEAR(center.Glyphs[0].X, std::round((1000 - width) / 2), 0.5);
    EXPECT_NEAR(center.Lines[0].Top, std::round((400 - center.Height) / 2), 0.5);
    EXPECT_NEAR(right.Glyphs[0].X, 1000 - width, 0.5);
    // The 400 is the box height set in Lay. Lower alignment puts the text's bottom edge on the
    // box's bottom edge.
    EXPECT_NEAR(right.Lines[0].Top, 400 - right.Height, 0.5);
}

TEST_F(TextLayoutTest, WarmTextUsesTheGlyphCache) {
    Lay("Привет, world", 1000);
    const std::size_t cached = display->Fonts().CachedGlyphCount();
    Lay("Привет, world", 1000);
    // The same characters in another order must add nothing, so the cache has to work by glyph and
    // not by whole text.
    Lay("world, Привет", 1000);
    EXPECT_EQ(display->Fonts().CachedGlyphCount(), cached);
}

}  // namespace
}  // namespace EngineSdlTest
