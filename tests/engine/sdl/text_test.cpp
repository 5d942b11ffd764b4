// Text drawing: an animated scale stretches the glyphs instead of rasterising new ones, a text whose
// glyphs the bounded cache released is laid out again and drawn the same, and a title asks for the display
// font and gets the body font whenever the display font cannot show all of it.
#include "engine/sdl/text.h"

#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

// LitSpan lets these tests judge drawn text by its extent on one row of pixels, so they need no
// reference picture.
class TextTest : public TestSupport::DisplayFixture {
  protected:
    // The left-most and right-most columns with a lit pixel on row y (canvas units), or {-1, -1}.
    std::pair<int, int> LitSpan(float y) {
        int first = -1, last = -1;
        // The canvas is 1080 units across 540 pixels, which is why y is halved before reading. The
        // columns returned are pixels, not canvas units.
        for (int x = 0; x < 540; ++x) {
            // The test reads red alone and needs more than half strength, so faint edge pixels are
            // ignored. It relies on light text over a dark background.
            if (display->ReadPixel(x, static_cast<int>(y / 2)).R > 128) {
                // The first hit fixes the left end and later hits move the right one, so gaps
                // between letters do not end the span.
                if (first < 0) first = x;
                last = x;
            }
        }
        return {first, last};
    }
};

TEST_F(TextTest, AnAnimatedScaleStretchesTheGlyphsInsteadOfRasterisingNewOnes) {
    Object& canvas = AddCanvas();
    Object& label = canvas.AddChild(MakeText("Label", {100, 100, 800, 200}, "HHHH", 100));
    RectTransform& rect = *label.GetComponent<RectTransform>();
    Frame();
    // The count is taken after a frame has been drawn, so the glyphs for size 100 are already in
    // the cache.
    const std::size_t glyphs = display->Fonts().CachedGlyphCount();
    // Row 150 crosses the upright strokes of the H's. Their straight sides make the span the same
    // on whichever row of the strokes is read.
    const auto [left, right] = LitSpan(150);
    ASSERT_GE(left, 0);
    for (float scale : {1.1f, 1.25f, 1.5f, 2.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        rect.Scale = {scale, scale};
        Frame();
        EXPECT_EQ(display->Fonts().CachedGlyphCount(), glyphs) << "no glyphs rasterised for the new size";
    }
    rect.Scale = {2, 2};
    Frame();
    // Only the difference between the two ends is compared, so it does not matter where the scaled
    // label begins. The row just has to cross the enlarged strokes.
    const auto [scaledLeft, scaledRight] = LitSpan(150 + 20);
    EXPECT_NEAR(scaledRight - scaledLeft, 2 * (right - left), 4) << "twice as wide";
}

TEST_F(TextTest, ATextWhoseGlyphsWereReleasedIsLaidOutAgainAndDrawnTheSame) {
    Object& canvas = AddCanvas();
    Object& first = canvas.AddChild(MakeText("First", {0, 0, 1080, 200}, "Привет", 80));
    Object& second = canvas.AddChild(MakeText("Second", {0, 400, 1080, 200}, "world", 80));
    // The second text stays hidden in the first frame, so that its glyphs are new when the cache
    // is already at its limit.
    second.SetActive(false);
    Frame();
    const auto span = LitSpan(50);
    FontLibrary& fonts = display->Fonts();
    // The generation is remembered because a change in it is the visible sign that cached glyphs
    // were released.
    const std::uint64_t generation = fonts.Generation();
    fonts.SetByteLimit(1);  // as small as it gets: only this frame's glyphs stay
    first.SetActive(false);
    second.SetActive(true);
    Frame();  // the first text's glyphs are released for the second's
    // Without this check the final comparison could pass merely because the old glyphs had never
    // left the cache.
    EXPECT_NE(fonts.Generation(), generation);
    first.SetActive(true);
    second.SetActive(false);
    Frame();
    EXPECT_EQ(LitSpan(50), span);
    // The one-byte limit is undone so that it does not stay on the font library after the test.
    fonts.SetByteLimit(FontLibrary::DefaultByteLimit);
}

TEST_F(TextTest, ATitleUsesTheDisplayFontOnlyWhenItShowsEveryGlyph) {
    struct Case {
        const char* Name;
        const char* Content;
        const char* DisplayFamily;
        FontFamily Expected;
    };
    // The star case shows that one character the display font lacks moves the whole title to the
    // body font, not just that character. The last case reaches the body font by another way: its
    // family cannot be found at all.
    const Case cases[] = {
        {"Latin title", "Level complete!", FontLibrary::DefaultDisplayFamily, FontFamily::Display},
        {"Cyrillic title", "Уровень пройден! Ёж", FontLibrary::DefaultDisplayFamily, FontFamily::Display},
        {"a glyph the display font lacks", "Best \u2605 3", FontLibrary::DefaultDisplayFamily,
         FontFamily::Body},
        {"missing family", "Пауза", "No Such Family Maivor", FontFamily::Body},
    };
    FontLibrary& fonts = display->Fonts();
    Object& canvas = AddCanvas();
    Object& title = canvas.AddChild(MakeText("Title", {0, 100, 1080, 200}, "", 90));
    Text& text = *title.GetComponent<Text>();
    text.SetFontFamily(FontFamily::Display);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The family is changed before the text is set and the frame is drawn, so the choice of
        // font is made against the new family.
        const bool found = fonts.SetDisplayFamily(c.DisplayFamily);
        // Converting one side to std::string compares the characters. Two plain char pointers
        // would compare addresses.
        if (c.DisplayFamily == std::string(FontLibrary::DefaultDisplayFamily)) {
            ASSERT_TRUE(found) << "the display font (fonts-comfortaa) is installed";
            // The path is checked as well as the result, so that a substitute font would not pass
            // for the wanted one.
            EXPECT_NE(fonts.FontPath(FontFamily::Display).find("Comfortaa"), std::string::npos);
        } else {
            EXPECT_FALSE(found);
            EXPECT_TRUE(fonts.FontPath(FontFamily::Display).empty());
        }
        // The same Text component serves all the cases, so it must choose its family again when
        // its content or the display family changes, and not keep an earlier answer.
        text.SetText(c.Content);
        Frame();
        EXPECT_EQ(text.UsedFamily(), c.Expected);
        int drawn = 0;
        for (const LaidGlyph& glyph : text.Layout().Glyphs) {
            // Blanks are skipped because they have nothing to draw.
            if (glyph.Codepoint == U' ') continue;
            EXPECT_TRUE(fonts.Provides(text.UsedFamily(), glyph.Codepoint))
                << "no box for U+" << std::hex << static_cast<std::uint32_t>(glyph.Codepoint);
            ASSERT_NE(glyph.Shape, nullptr);
            if (glyph.Shape->Image) ++drawn;
        }
        // This keeps the loop from passing on a layout that has no glyphs or no images.
        EXPECT_GT(drawn, 0);
        EXPECT_GE(LitSpan(150).first, 0) << "the title is drawn";
    }
    fonts.SetDisplayFamily(FontLibrary::DefaultDisplayFamily);
}

TEST_F(TextTest, TheSameCharactersInTwoFamiliesAreCachedApart) {
    FontLibrary& fonts = display->Fonts();
    ASSERT_TRUE(fonts.SetDisplayFamily(FontLibrary::DefaultDisplayFamily));
    const Glyph& body = fonts.GlyphFor(80, U'm', FontFamily::Body);
    const Glyph& title = fonts.GlyphFor(80, U'm', FontFamily::Display);
    EXPECT_NE(&body, &title);
    ASSERT_TRUE(body.Image && title.Image);
    EXPECT_NE(body.Advance, title.Advance) << "each drawn in its own font";
    // Asking again must return the same object, so adding the display font's glyph neither
    // replaced nor moved the body one.
    EXPECT_EQ(&fonts.GlyphFor(80, U'm', FontFamily::Body), &body);
}

}  // namespace
}  // namespace EngineSdlTest
