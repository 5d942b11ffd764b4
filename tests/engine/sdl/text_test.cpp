// Text drawing: an animated scale stretches the glyphs instead of rasterising new ones, and a text whose
// glyphs the bounded cache released is laid out again and drawn the same.
#include "engine/sdl/text.h"

#include "sdl_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

class TextTest : public SdlFixture {
  protected:
    // The left-most and right-most columns with a lit pixel on row y (canvas units), or {-1, -1}.
    std::pair<int, int> LitSpan(float y) {
        int first = -1, last = -1;
        for (int x = 0; x < 540; ++x) {
            if (display->ReadPixel(x, static_cast<int>(y / 2)).R > 128) {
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
    const std::size_t glyphs = display->Fonts().CachedGlyphCount();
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
    const auto [scaledLeft, scaledRight] = LitSpan(150 + 20);
    EXPECT_NEAR(scaledRight - scaledLeft, 2 * (right - left), 4) << "twice as wide";
}

TEST_F(TextTest, ATextWhoseGlyphsWereReleasedIsLaidOutAgainAndDrawnTheSame) {
    Object& canvas = AddCanvas();
    Object& first = canvas.AddChild(MakeText("First", {0, 0, 1080, 200}, "Привет", 80));
    Object& second = canvas.AddChild(MakeText("Second", {0, 400, 1080, 200}, "world", 80));
    second.SetActive(false);
    Frame();
    const auto span = LitSpan(50);
    FontLibrary& fonts = display->Fonts();
    const std::uint64_t generation = fonts.Generation();
    fonts.SetByteLimit(1);  // as small as it gets: only this frame's glyphs stay
    first.SetActive(false);
    second.SetActive(true);
    Frame();  // the first text's glyphs are released for the second's
    EXPECT_NE(fonts.Generation(), generation);
    first.SetActive(true);
    second.SetActive(false);
    Frame();
    EXPECT_EQ(LitSpan(50), span);
    fonts.SetByteLimit(FontLibrary::DefaultByteLimit);
}

}  // namespace
}  // namespace EngineSdlTest
