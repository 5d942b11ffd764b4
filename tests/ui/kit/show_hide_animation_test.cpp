// A popup takes every tap from the frame it is put on display, though its show has not yet made it
// visible; once it has been put away, taps reach the screen again.
#include "ui/kit/show_hide_animation.h"

#include "engine/sdl/button.h"
#include "engine/sdl/rect_transform.h"
#include "tests/ui/window_fixture.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/screen_manager.h"
#include "ui/screens/main_screen.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;

class ShowHideAnimationTest : public WindowFixture {};

TEST_F(ShowHideAnimationTest, APopupBlocksTapsFromItsFirstFrameUntilItIsPutAway) {
    StartGame();
    Settle();
    ASSERT_EQ(CurrentScreen(), "Main Screen");
    Engine::Button* start = Engine::Button::Find(CurrentWindow(), MainScreen::StartHandler);
    ASSERT_NE(start, nullptr);
    int clicks = 0;
    start->OnClick("Probe", [&clicks] { ++clicks; });
    const Engine::Rect area = Engine::RectTransform::Of(start->GetObject()).WorldRect();
    const Engine::Vector2 centre{area.X + area.Width / 2, area.Y + area.Height / 2};

    // The popup is put on display in the next frame, which a press goes down in; it is still invisible then.
    ScreenManager::ShowPopup(PopupType::YesNo, std::string("quit_question"));
    const Engine::Vector2 pixels = ToPixels(centre);
    Frame([&] { Input().PushPointer(Engine::PointerPhase::Down, pixels); });
    ASSERT_NE(ScreenManager::CurrentPopup(), nullptr);
    Frame([&] { Input().PushPointer(Engine::PointerPhase::Up, pixels); });
    EXPECT_EQ(clicks, 0) << "a tap under a popup that was not yet visible reached the screen";
    EXPECT_NE(ScreenManager::CurrentPopup(), nullptr);

    ASSERT_TRUE(Press(YesNoPopup::NoHandler));
    Settle();
    ASSERT_EQ(ScreenManager::CurrentPopup(), nullptr);
    Tap(centre);
    EXPECT_EQ(clicks, 1) << "the screen's button did not answer once the popup was put away";
}

}  // namespace
}  // namespace UiTesting
