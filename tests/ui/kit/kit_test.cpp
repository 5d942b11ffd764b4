// A button of every look takes a finger's tap anywhere on it, a text-only one included: its area is
// invisible but still pressed.
#include "ui/kit/kit.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/rect_transform.h"
#include "tests/support/ui_fixture.h"
#include "ui/kit/place.h"
#include "ui/kit/theme.h"

namespace {

using Maivor::UI::ButtonStyle;
using Maivor::UI::Place;
using Maivor::UI::Theme;

class KitTest : public UiTesting::UiFixture {};

TEST_F(KitTest, EveryButtonStyleTakesATapAtItsMiddleAndNearItsEnd) {
    const Theme& theme = Theme::Default();
    for (int style = 0; style < static_cast<int>(ButtonStyle::Count); ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        Open(540, 960);
        UseLanguages({{"go", "Go", "Go"}});
        Engine::Object& canvas = AddCanvas();
        Engine::Object& button =
            canvas.AddChild(Maivor::UI::Button(theme, static_cast<ButtonStyle>(style), "go",
                                               Place::Center(theme.ButtonWidth, theme.ButtonHeight)));
        int clicks = 0;
        Maivor::UI::OnClick(button, "Kit.Go", [&clicks] { ++clicks; });
        Frame();
        const Engine::Rect area = Engine::RectTransform::Of(button).WorldRect();
        // The middle (under the label) and a point near the right end (beside it).
        for (const Engine::Vector2 point :
             {area.Center(), Engine::Vector2{area.X + area.Width - area.Height / 2, area.Center().Y}})
            Tap(point);
        EXPECT_EQ(clicks, 2);
    }
}

}  // namespace
