// The timer family: what each member shows for the time it is fed, and that a timer redraws only when a
// value changes.
#include "ui/widgets/text_timer.h"

#include <gtest/gtest.h>

#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "tests/support/ui_fixture.h"
#include "ui/kit/place.h"
#include "ui/kit/theme.h"
#include "ui/widgets/fill_timer.h"
#include "ui/widgets/progress_bar_game_timer.h"

namespace {

using namespace Maivor::UI;

TEST(TextTimerFormat, WholeSecondsFromTenTenthsBelow) {
    struct Case {
        float Time;
        const char* Shown;
    };
    // The choice between whole seconds and tenths is made on the time before rounding: 9.96 is
    // below ten, so it takes tenths and rounds up to "10.0", while exactly 10 gives "10". Halves
    // round up, as 25.5 to "26" and 0.25 to "0.3".
    const Case cases[] = {{25.4f, "25"},  {25.5f, "26"},  {10, "10"},     {9.96f, "10.0"},
                          {9.94f, "9.9"}, {0.25f, "0.3"}, {0.05f, "0.1"}, {0, "0.0"}};
    for (const Case& c : cases) {
        char text[16];
        TextTimer::FormatTime(c.Time, text);
        EXPECT_STREQ(text, c.Shown) << c.Time;
    }
}

// Counts the refreshes of a timer.
class CountingTimer : public TimerBase {
  public:
    int Refreshes = 0;
    // Overrides the drawing step with a count, so a test sees how often the base class asks for a
    // redraw.
    void Refresh() override { ++Refreshes; }
};

TEST(TimerBase, RefreshesOnlyOnChangeAndShowsZeroBelowTheLimit) {
    // The object joins no scene and no frame runs, so the refreshes counted here come from the
    // setters alone.
    auto object = Engine::Object::Create("Timer");
    auto& timer = object->AddComponent<CountingTimer>();
    timer.SetTime(5);
    timer.SetTime(5);
    EXPECT_EQ(timer.Refreshes, 1);
    timer.SetMaxTime(20);
    timer.SetMaxTime(20);
    EXPECT_EQ(timer.Refreshes, 2);
    // Going from 5 to a stored 0 is a change, which makes this the third refresh.
    timer.SetTime(0.04f);
    EXPECT_EQ(timer.Time(), 0);
    timer.SetTime(0.01f);  // also stored as 0: no change
    EXPECT_EQ(timer.Refreshes, 3);
}

class TimerWidgets : public UiTesting::UiFixture {};

TEST_F(TimerWidgets, EachMemberShowsTheRemainingShare) {
    const Theme theme;
    Engine::Object& canvas = AddCanvas();
    auto& text = canvas.AddChild(BuildTextTimer(theme, Place::At(0, 0, 300, 100)));
    auto& fill = canvas.AddChild(BuildFillTimer(theme, {0, 100, 200, 200}));
    auto& bar = canvas.AddChild(BuildProgressBarGameTimer(theme, Place::At(0, 300, 1000, 40)));
    Frame();
    // The casts give the list one element type, which a braced list in a range-for needs; the
    // three widgets are then fed through their common base.
    for (TimerBase* timer : {static_cast<TimerBase*>(text.GetComponent<TextTimer>()),
                             static_cast<TimerBase*>(fill.GetComponent<FillTimer>()),
                             static_cast<TimerBase*>(bar.GetComponent<ProgressBarGameTimer>())}) {
        timer->SetMaxTime(40);
        timer->SetTime(9.96f);
    }
    EXPECT_EQ(text.GetComponent<Engine::Text>()->Content(), "10.0");
    EXPECT_NEAR(fill.Child(0).GetComponent<Engine::Image>()->FillAmount(), 9.96f / 40, 1e-5);
    // 9.96 of 40 is a share of 0.249, so the bar is 249 of its 1000 units wide.
    EXPECT_NEAR(Engine::RectTransform::Of(bar.Child(0)).SizeDelta.X, 1000 * 9.96f / 40, 1e-3);

    // More time than the round began with (a continuation) keeps the bar at its full width.
    bar.GetComponent<ProgressBarGameTimer>()->SetTime(55);
    // Unclamped, 55 of 40 would be a share of 1.375 and a bar 1375 wide.
    EXPECT_FLOAT_EQ(Engine::RectTransform::Of(bar.Child(0)).SizeDelta.X, 1000);
}

}  // namespace
