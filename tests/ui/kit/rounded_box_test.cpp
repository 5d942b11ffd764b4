// A rounded box is drawn from pieces that share edges; at a display size where those edges fall between
// pixels, no row of the box may be left out or drawn twice.
#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/rect_transform.h"
#include "tests/support/ui_fixture.h"
#include "ui/kit/kit.h"
#include "ui/kit/place.h"
#include "ui/kit/theme.h"

namespace {

using Maivor::UI::ButtonStyle;
using Maivor::UI::Place;
using Maivor::UI::Theme;

class RoundedBoxTest : public UiTesting::UiFixture {};

struct SeamCase {
    int width, height;  // display pixels: most give a fractional number of pixels per canvas unit
    float y;            // the button's offset from the centre, canvas units
    ButtonStyle style;
};

TEST_F(RoundedBoxTest, AButtonIsOneColourFromTopToBottom) {
    const SeamCase cases[] = {
        {720, 1560, 0, ButtonStyle::Secondary},     {600, 1300, 0, ButtonStyle::Secondary},
        {414, 896, 333.3f, ButtonStyle::Secondary}, {375, 812, -71.7f, ButtonStyle::Secondary},
        {720, 1560, 0, ButtonStyle::Primary},       {500, 1000, 211.1f, ButtonStyle::Primary},
    };
    const Theme& theme = Theme::Default();
    for (const SeamCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.y));
        Open(c.width, c.height);
        UseLanguages({{"go", "", ""}});
        Engine::Object& canvas = AddCanvas();
        canvas.AddChild(Maivor::UI::Button(theme, c.style, "go",
                                           Place::Center(theme.ButtonWidth, theme.ButtonHeight, 0, c.y)));
        Frames(2);
        // A column between the left cap's centre and the label, from just inside the top to just inside
        // the bottom: every row has the colour of the middle row.
        const Engine::Vector2 size = Engine::RectTransform::Of(canvas).Size();
        const float x = size.X / 2 - theme.ButtonWidth / 2 + theme.ButtonHeight / 2;
        const float y = size.Y / 2 + c.y;
        const Engine::Vector2 top = ToPixels({x, y - theme.ButtonHeight / 2});
        const Engine::Vector2 bottom = ToPixels({x, y + theme.ButtonHeight / 2});
        const int px = static_cast<int>(top.X);
        const int middle = static_cast<int>((top.Y + bottom.Y) / 2);
        const Engine::Color expected = display->ReadPixel(px, middle);
        for (int row = static_cast<int>(top.Y) + 2; row < static_cast<int>(bottom.Y) - 2; ++row) {
            const Engine::Color got = display->ReadPixel(px, row);
            EXPECT_TRUE(got.R == expected.R && got.G == expected.G && got.B == expected.B)
                << "row " << row << " of " << static_cast<int>(top.Y) << ".." << static_cast<int>(bottom.Y)
                << " differs from the middle row " << middle;
        }
    }
}

}  // namespace
