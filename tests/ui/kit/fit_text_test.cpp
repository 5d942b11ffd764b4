// A fitted text shrinks to its box when its text would not fit, never below its least share, and goes back
// to its full size when a text that fits comes back.
#include "ui/kit/fit_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "engine/sdl/widgets.h"
#include "tests/support/ui_fixture.h"

namespace {

using Maivor::UI::FitText;

class FitTextTest : public UiTesting::UiFixture {};

constexpr float FullSize = 60;
const std::string Paragraph =
    "The clock ran out before the last card was taken, and every one of the rules you were given was "
    "still in force when it did";

// One text in one box with the outcome expected. AtLeastShare is looked at only when Shrinks is
// true.
struct FitCase {
    const char* Name;
    FitText::Lines Lines;
    std::string Text;
    Engine::Vector2 Box;
    bool Shrinks;
    bool AtLeastShare;  // shrunk as far as it goes: the text still does not fit
};

TEST_F(FitTextTest, ShrinksToItsBoxDownToItsLeastShareAndGrowsBackForAShortText) {
    // The same paragraph serves three outcomes: on one line it cannot fit a width of 400, wrapped
    // in 700 by 300 it fits once shrunk, and three times over in 300 by 100 it overflows even at
    // the least size.
    const FitCase cases[] = {
        {"a short line", FitText::Lines::One, "Play", {600, 100}, false, false},
        {"a long line", FitText::Lines::One, "Remember every rule", {400, 100}, true, false},
        {"a line far too long", FitText::Lines::One, Paragraph, {400, 100}, true, true},
        {"a short paragraph", FitText::Lines::Wrapped, "Out of time", {600, 200}, false, false},
        {"a long paragraph", FitText::Lines::Wrapped, Paragraph, {700, 300}, true, false},
        {"a paragraph far too long",
         FitText::Lines::Wrapped,
         Paragraph + Paragraph + Paragraph,
         {300, 100},
         true,
         true},
    };
    Engine::Object& canvas = AddCanvas();
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::Object& object =
            canvas.AddChild(Engine::MakeText("Fitted", {0, 0, c.Box.X, c.Box.Y}, "", FullSize,
                                             Engine::Color::White(), Engine::TextAnchor::UpperLeft));
        auto& text = *object.GetComponent<Engine::Text>();
        text.SetWrap(c.Lines == FitText::Lines::Wrapped);
        auto& fit = object.AddComponent<FitText>(text, FullSize, c.Lines);
        Frame();
        // The text arrives only after a frame with an empty one, so the fit has to respond to a
        // change of text and not just to its first content.
        text.SetText(c.Text);
        Frame();
        const float least = FullSize * fit.MinimumShare();
        if (!c.Shrinks) {
            EXPECT_FLOAT_EQ(text.FontSize(), FullSize);
        } else if (c.AtLeastShare) {
            // The size may miss the floor by 9 percent either way: for a floor of 30, anything
            // from 27.3 to 32.7 passes.
            EXPECT_NEAR(text.FontSize(), least, 0.09f * least);
        } else {
            EXPECT_LT(text.FontSize(), FullSize);
            EXPECT_GE(text.FontSize(), least);
            // A single line is limited by its width, with half a unit allowed for rounding; a
            // wrapped text is laid out at the box's width and limited by its height.
            if (c.Lines == FitText::Lines::One)
                EXPECT_LE(text.PreferredWidth(), c.Box.X + 0.5f);
            else
                EXPECT_LE(text.LayoutFor(c.Box.X, c.Box.Y, 1).Height, c.Box.Y);
        }
        // Short enough for every box above, so a size still reduced here would be left over from
        // the longer text.
        text.SetText("Go");
        Frame();
        EXPECT_FLOAT_EQ(text.FontSize(), FullSize);
        object.Destroy();
        Frame();
    }
}

}  // namespace
