// The authors screen: its pages rest at the two ends, the arrows move between them, close goes back.
#include "ui/screens/authors_screen.h"

#include "tests/ui/window_fixture.h"
#include "ui/widgets/paged_slideshow.h"
#include "ui/widgets/scroll_rect_slideshow.h"

namespace UiTesting {
namespace {

using namespace Maivor::UI;

TEST_F(WindowFixture, AuthorsPagesRestAtBothEndsAndTheArrowsMoveBetweenThem) {
    StartGame(ScreenType::Info);
    ScreenManager::ShowScreen(ScreenType::Authors);
    ASSERT_TRUE(WaitForScreen(ScreenType::Authors));
    ScrollRectSlideshow& slideshow = CurrentWindow().GetComponent<AuthorsScreen>()->Scroll().Slideshow();
    EXPECT_EQ(slideshow.ScrollPivots(), (std::vector<float>{0, 1}));
    ASSERT_TRUE(Press(PagedSlideshow::SlideRightHandler));
    Run(3);
    EXPECT_EQ(slideshow.PivotIndex(), 1);
    ASSERT_TRUE(Press(PagedSlideshow::SlideLeftHandler));
    Run(3);
    EXPECT_EQ(slideshow.PivotIndex(), 0);
    PressBackKey();
    Settle();
    EXPECT_EQ(CurrentType(), ScreenType::Info);
}

}  // namespace
}  // namespace UiTesting
