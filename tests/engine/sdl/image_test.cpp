// A translucent rectangle is blended evenly over its whole area, also where the software renderer draws it
// in tiles: no seam at a tile's edge, and the colour a blend of the two.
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

}  // namespace
}  // namespace EngineSdlTest
