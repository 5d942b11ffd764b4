// Canvas groups: a group that turns interaction off greys its selectables and stops their clicks.
#include "engine/sdl/canvas_group.h"

#include "tests/support/display_fixture.h"

namespace EngineSdlTest {
namespace {

using namespace Engine;

class CanvasGroupTest : public TestSupport::DisplayFixture {};

TEST_F(CanvasGroupTest, ANonInteractableGroupDrawsItsButtonsAsDisabled) {
    Object& canvas = AddCanvas();
    Object& panel = canvas.AddChild(MakeRect("Panel", {0, 0, 1080, 1920}));
    auto& group = panel.AddComponent<CanvasGroup>();
    // The label is empty so that the pixel at (120, 120), just inside the corner, shows the
    // button's plain colour. The tap at (300, 200) hits its centre.
    Object& button = panel.AddChild(MakeButton("Ok", {100, 100, 400, 200}, Color::Hex(0xff0000), ""));
    int clicks = 0;
    button.GetComponent<Button>()->OnClick([&clicks] { ++clicks; });
    Frame();
    const Color normal = PixelAt({120, 120});
    EXPECT_EQ(normal, Color::Hex(0xff0000));

    struct Step {
        const char* name;
        bool groupInteractable;
        bool groupEnabled;
        bool greyed;
    };
    // The steps run on the same group and in this order. The third shows that a disabled group has
    // no say over its buttons, even though it is set to non-interactable; the fourth shows that
    // the setting was kept and counts again once the group is enabled.
    const Step steps[] = {
        {"group off", false, true, true},
        {"group on again", true, true, false},
        {"group off but disabled", false, false, false},
        {"disabled group enabled again", false, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        group.SetInteractable(step.groupInteractable);
        group.SetEnabled(step.groupEnabled);
        Frame();
        const Color drawn = PixelAt({120, 120});
        if (step.greyed)
            EXPECT_LT(drawn.R, normal.R) << "drawn darker: the disabled tint is applied";
        else
            EXPECT_EQ(drawn, normal);
        // Clicks add up over the steps, so each step checks its own change.
        const int before = clicks;
        Tap({300, 200});
        EXPECT_EQ(clicks, before + (step.greyed ? 0 : 1));
    }
}

}  // namespace
}  // namespace EngineSdlTest
