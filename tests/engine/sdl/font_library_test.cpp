// The font library with the real system fonts: one font file per family serves every pixel size, so a
// glyph or the metrics of a size must come out the same whatever sizes were asked before. A text measured
// at many sizes gets glyph images only at the size it is drawn at.
#include <SDL_ttf.h>

#include <string>

#include "engine/sdl/font_library.h"
#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

class FontLibraryTest : public TestSupport::DisplayFixture {
  protected:
    struct Shape {
        int Width = 0;
        int Height = 0;
        int Advance = 0;
        bool operator==(const Shape&) const = default;
    };
    Shape ShapeOf(int pixelSize, char32_t codepoint, FontFamily family) {
        const Glyph& glyph = display->Fonts().GlyphFor(pixelSize, codepoint, family);
        return {glyph.Image ? glyph.Image->Width() : 0, glyph.Image ? glyph.Image->Height() : 0,
                glyph.Advance};
    }
    // Releases every cached glyph, so the next look-up rasterises again.
    void ForgetGlyphs() {
        FontLibrary& fonts = display->Fonts();
        const std::size_t limit = fonts.ByteLimit();
        fonts.BeginFrame();
        fonts.SetByteLimit(0);
        fonts.SetByteLimit(limit);
    }
};

TEST_F(FontLibraryTest, AGlyphIsTheSameWhicheverSizesWereAskedBefore) {
    for (const FontFamily family : {FontFamily::Body, FontFamily::Display}) {
        for (const char32_t codepoint : {U'W', U'ж'}) {
            const Shape first = ShapeOf(31, codepoint, family);
            const Shape twice = ShapeOf(62, codepoint, family);
            ASSERT_GT(first.Advance, 0) << static_cast<int>(family);
            EXPECT_NEAR(twice.Advance, 2 * first.Advance, 2);
            EXPECT_NEAR(twice.Height, 2 * first.Height, 3);
            ForgetGlyphs();
            // Other sizes in between, a glyph rasterised and metrics measured at each.
            for (const int other : {12, 64, 7, 40}) {
                (void)ShapeOf(other, U'g', family);
                (void)display->Fonts().Metrics(other + 1, family);
            }
            EXPECT_EQ(ShapeOf(31, codepoint, family), first)
                << "family " << static_cast<int>(family) << ", codepoint " << static_cast<int>(codepoint);
        }
    }
}

TEST_F(FontLibraryTest, AMeasuredGlyphGetsItsImageWhenItIsFirstDrawn) {
    FontLibrary& fonts = display->Fonts();
    fonts.BeginFrame();
    const Shape drawn = ShapeOf(44, U'Q', FontFamily::Body);
    ForgetGlyphs();
    const std::size_t before = fonts.GlyphBytes();
    const Glyph& measured = fonts.GlyphFor(44, U'Q', FontFamily::Body, false);
    EXPECT_EQ(measured.Advance, drawn.Advance);
    EXPECT_EQ(measured.Image, nullptr) << "measured only: no image made";
    EXPECT_LT(fonts.GlyphBytes() - before, static_cast<std::size_t>(drawn.Width * drawn.Height) * 4);
    EXPECT_EQ(&fonts.GlyphFor(44, U'Q', FontFamily::Body, false), &measured);
    // Drawn: the same entry gets its image, as large as one made at once.
    const Glyph& shown = fonts.GlyphFor(44, U'Q', FontFamily::Body);
    EXPECT_EQ(&shown, &measured);
    EXPECT_EQ(ShapeOf(44, U'Q', FontFamily::Body), drawn);
    EXPECT_EQ(fonts.GlyphBytes() - before, static_cast<std::size_t>(drawn.Width * drawn.Height) * 4);
    // Glyphs kept for measuring count towards the limit: a limit of nothing lets them go too.
    (void)fonts.GlyphFor(45, U'Q', FontFamily::Body, false);
    const std::size_t cached = fonts.CachedGlyphCount();
    fonts.BeginFrame();
    fonts.SetByteLimit(0);
    EXPECT_LT(fonts.CachedGlyphCount(), cached);
    EXPECT_EQ(fonts.GlyphBytes(), 0u);
}

TEST_F(FontLibraryTest, MetricsFollowTheSizeAskedNotTheSizeTheFontWasLastSetTo) {
    FontLibrary& fonts = display->Fonts();
    (void)fonts.GlyphFor(90, U'x');
    const FontMetrics small = fonts.Metrics(15);
    (void)fonts.GlyphFor(9, U'y');
    const FontMetrics large = fonts.Metrics(60);
    // Four times the size: four times the line, give or take the rounding of each.
    EXPECT_NEAR(large.LineSkip, 4 * small.LineSkip, 4);
    EXPECT_NEAR(large.Ascent, 4 * small.Ascent, 4);
    // Asked again after other sizes: the same numbers.
    (void)fonts.GlyphFor(33, U'z');
    EXPECT_EQ(fonts.Metrics(15).LineSkip, small.LineSkip);
    EXPECT_EQ(fonts.Metrics(60).Ascent, large.Ascent);
}

// SDL_ttf counts its users; a library that goes away gives back its own use only, so the display's
// library and other code that started TTF keep working.
TEST_F(FontLibraryTest, ALibraryGivesBackOnlyItsOwnUseOfTtf) {
    const int before = TTF_WasInit();  // the display's library is one user
    ASSERT_GT(before, 0);
    {
        FontLibrary beside(display->Renderer());
        EXPECT_EQ(TTF_WasInit(), before + 1);
        EXPECT_GT(beside.GlyphFor(40, U'Ж').Advance, 0);
    }
    EXPECT_EQ(TTF_WasInit(), before);
    EXPECT_GT(ShapeOf(47, U'Щ', FontFamily::Body).Advance, 0);  // a glyph it had not rasterised yet

    ASSERT_EQ(TTF_Init(), 0);  // a user of TTF outside every library
    { FontLibrary passing(display->Renderer()); }
    EXPECT_EQ(TTF_WasInit(), before + 1);
    TTF_Quit();
    EXPECT_EQ(TTF_WasInit(), before);
}

}  // namespace
}  // namespace EngineSdlTest
