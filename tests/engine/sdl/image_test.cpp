// A translucent rectangle is blended evenly over its whole area, also where the software renderer draws it
// in tiles: no seam at a tile's edge, and the colour a blend of the two. A sprite with a raster size of its
// own is rasterised once for all the sizes it is drawn at, and each drawing shows the whole picture.
#include "engine/sdl/image.h"

#include <cstdlib>
#include <string>

#include "engine/sdl/sprite_cache.h"
#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

class ImageTest : public TestSupport::DisplayFixture {};

TEST_F(ImageTest, ATranslucentRectangleIsOneEvenBlendAcrossItsTiles) {
    Object& canvas = AddCanvas();
    canvas.AddChild(MakeImage("Under", {0, 0, 1080, 1920}, Color::Hex(0x204080)));
    canvas.AddChild(MakeImage("Over", {0, 100, 1080, 1600}, Color::Hex(0xe0c040, 96)));
    Frame();
    // 96 / 255 of the top colour over the bottom one, each channel.
    const auto blend = [](int over, int under) { return (over * 96 + under * (255 - 96)) / 255; };
    const Color expected{static_cast<std::uint8_t>(blend(0xe0, 0x20)),
                         static_cast<std::uint8_t>(blend(0xc0, 0x40)),
                         static_cast<std::uint8_t>(blend(0x40, 0x80)), 255};
    // Pixels on both sides of the tiles' edges (the display is 540 × 960; the rectangle starts at row 50).
    const int tileX = SpriteCache::SolidTileWidth, tileY = 50 + SpriteCache::SolidTileHeight;
    const int points[][2] = {{0, 50},          {tileX - 1, 60}, {tileX, 60},
                             {100, tileY - 1}, {100, tileY},    {539, 849}};
    for (const auto& point : points) {
        SCOPED_TRACE("pixel " + std::to_string(point[0]) + ", " + std::to_string(point[1]));
        const Color got = display->ReadPixel(point[0], point[1]);
        EXPECT_LE(std::abs(got.R - expected.R), 2);
        EXPECT_LE(std::abs(got.G - expected.G), 2);
        EXPECT_LE(std::abs(got.B - expected.B), 2);
    }
    EXPECT_EQ(display->ReadPixel(100, 49), Color::Hex(0x204080)) << "nothing above the rectangle";
    EXPECT_EQ(display->ReadPixel(100, 850), Color::Hex(0x204080)) << "nothing below it";
}

TEST_F(ImageTest, ASpriteWithARasterSizeIsRasterisedOnceForEverySizeItIsDrawnAt) {
    const std::string star = std::string(MAIVOR_SOURCE_DIR) + "/tests/engine/sdl/data/star.svg";
    struct Case {
        const char* Name;
        Vector2 RasterSize;
        std::size_t Rasterised;
    };
    const Case cases[] = {{"at each drawn size", {0, 0}, 3}, {"at its raster size", {240, 240}, 1}};
    const float sizes[] = {120, 360, 600};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(540, 960);
        const Sprite sprite{star, 0, 0, c.RasterSize};
        Object& canvas = AddCanvas();
        float left = 0;
        for (const float size : sizes) {
            canvas.AddChild(MakeImage("Star", {left, 100, size, size}, Color::White(), &sprite));
            left += size + 20;
        }
        Frame();
        EXPECT_EQ(display->Sprites().Count(), c.Rasterised);
        if (c.RasterSize.X > 0) {
            display->Sprites().Get(star, 120, 120);
            EXPECT_EQ(display->Sprites().Count(), 1u) << "rasterised at 240 units, half a pixel each";
        }
        // Each drawing shows the star's parts where the picture has them, at the drawn size.
        left = 0;
        for (const float size : sizes) {
            SCOPED_TRACE("drawn at " + std::to_string(size));
            const auto at = [&](float x, float y) { return PixelAt({left + x * size, 100 + y * size}); };
            const Color key = at(0.5f, 0.25f), body = at(0.5f, 0.92f), outside = at(0.03f, 0.03f);
            EXPECT_GT(key.R, 200);
            EXPECT_GT(key.B, 200);
            EXPECT_LT(key.G, 60) << "the star's key colour";
            EXPECT_LT(body.R, 80);
            EXPECT_GT(body.B, 60);
            EXPECT_LT(body.B, 120) << "the dark blue disc";
            EXPECT_EQ(outside, Color::Black()) << "nothing beyond the disc";
            left += size + 20;
        }
    }
}

}  // namespace
}  // namespace EngineSdlTest
