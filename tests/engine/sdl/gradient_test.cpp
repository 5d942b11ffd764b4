// A gradient fills its rectangle row by row from its top colour to its bottom one, times its tint: the
// ends and the middle in the blend's colours, nothing outside the rectangle, and a translucent tint
// blended over what lies under it.
#include "engine/sdl/gradient.h"

#include <cstdlib>
#include <string>

#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

class GradientTest : public TestSupport::DisplayFixture {};

bool Near(Color got, Color expected) {
    return std::abs(got.R - expected.R) <= 1 && std::abs(got.G - expected.G) <= 1 &&
           std::abs(got.B - expected.B) <= 1;
}

std::string Text(Color c) {
    return std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B);
}

TEST_F(GradientTest, RowsBlendFromTheTopColourToTheBottomOneTimesTheTint) {
    const Color under = Color::Hex(0x000000), top = Color::Hex(0x2040c0), bottom = Color::Hex(0xc06020);
    struct Case {
        const char* Name;
        Color Tint;
        // Colours of the top row, the middle row and the bottom row of the gradient.
        Color Top, Middle, Bottom;
    };
    const Case cases[] = {
        {"opaque", Color::White(), top, Color::Hex(0x705070), bottom},
        {"half tinted", Color::Hex(0x808080), Color::Hex(0x102060), Color::Hex(0x382838),
         Color::Hex(0x603010)},
        // Half transparent over black: half of each channel.
        {"half transparent", Color::Hex(0xffffff, 128), Color::Hex(0x102060), Color::Hex(0x382838),
         Color::Hex(0x603010)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(540, 960);
        Object& canvas = AddCanvas();
        canvas.AddChild(MakeImage("Under", {0, 0, 1080, 1920}, under));
        // Rows 100 to 899 of the display (the canvas is at half scale).
        auto& gradient =
            canvas.AddChild(MakeRect("Gradient", {0, 200, 1080, 1600})).AddComponent<Gradient>(top, bottom);
        gradient.SetTint(c.Tint);
        Frame();
        const struct {
            int Row;
            Color Expected;
        } rows[] = {{100, c.Top}, {499, c.Middle}, {500, c.Middle}, {899, c.Bottom}};
        for (const auto& row : rows)
            for (const int x : {0, 270, 539}) {
                const Color got = display->ReadPixel(x, row.Row);
                EXPECT_TRUE(Near(got, row.Expected))
                    << "row " << row.Row << " x " << x << ": " << Text(got) << ", not " << Text(row.Expected);
            }
        EXPECT_EQ(display->ReadPixel(270, 99), under) << "nothing above the rectangle";
        EXPECT_EQ(display->ReadPixel(270, 900), under) << "nothing below it";
    }
}

TEST_F(GradientTest, EachRowIsOneColourAndTheRowsChangeSteadily) {
    Object& canvas = AddCanvas();
    canvas.AddChild(MakeRect("Gradient", {0, 0, 1080, 1920}))
        .AddComponent<Gradient>(Color::Hex(0x000000), Color::Hex(0xff8000));
    Frame();
    Color previous = display->ReadPixel(0, 0);
    for (int y = 0; y < 960; ++y) {
        const Color left = display->ReadPixel(0, y);
        ASSERT_EQ(display->ReadPixel(539, y), left) << "row " << y;
        ASSERT_GE(left.R, previous.R) << "row " << y;
        ASSERT_LE(left.R - previous.R, 1) << "row " << y << ": a step in the blend";
        previous = left;
    }
    EXPECT_EQ(previous.R, 255);
}

}  // namespace
}  // namespace EngineSdlTest
