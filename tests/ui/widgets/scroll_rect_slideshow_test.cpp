/*
 * Steps a three-page slideshow with its right arrow and with a drag, and checks both the chosen
 * pivot and the scroll position. A click changes the pivot index at once, while the scroll
 * position gets there over the following frames.
 */
#include "ui/widgets/scroll_rect_slideshow.h"

#include <gtest/gtest.h>

#include "engine/sdl/scroll_view.h"
#include "tests/support/ui_fixture.h"
#include "ui/kit/theme.h"

namespace {

using namespace Maivor::UI;

class SlideshowTest : public UiTesting::UiFixture {
  protected:
    void SetUp() override {
        // The base opens the scene that AddCanvas adds to, so it has to run first.
        UiFixture::SetUp();
        Engine::Object& canvas = AddCanvas();
        root = &canvas.AddChild(BuildScrollRectSlideshow(Theme{}, {0, 0, 600, 400}, 3));
        slideshow = root->GetComponent<ScrollRectSlideshow>();
        scroll = root->GetComponent<Engine::ScrollView>();
        Frame();
    }
    // Plain pointers into the object tree, which the scene owns.
    Engine::Object* root = nullptr;
    ScrollRectSlideshow* slideshow = nullptr;
    Engine::ScrollView* scroll = nullptr;
};

TEST_F(SlideshowTest, TwoRightArrowsFromTheFirstPageGlideToTheLast) {
    ASSERT_EQ(slideshow->ScrollPivots().size(), 3u);
    slideshow->SlideRightClick();
    slideshow->SlideRightClick();
    slideshow->SlideRightClick();  // clamped at the last pivot
    EXPECT_EQ(slideshow->PivotIndex(), 2);
    Run(5);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1);
    EXPECT_EQ(slideshow->GetCurrentPivotIndex(true), 2);
}

TEST_F(SlideshowTest, ADragCancelsThePendingShiftAndRestsBeforeGliding) {
    slideshow->SlideRightClick();
    slideshow->OnBeginDrag();
    EXPECT_TRUE(slideshow->IsDragged());
    EXPECT_EQ(slideshow->PivotIndex(), 0);  // the shift is gone; the nearest pivot counts
    // Stands in for the finger's movement. With pages evenly at 0, 0.5 and 1, the position 0.8 is
    // 0.2 from the last and 0.3 from the middle one.
    scroll->SetHorizontalNormalizedPosition(0.8f);
    slideshow->OnEndDrag();
    Frame();
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.8f);  // still resting after the drag
    Run(5);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1);  // then to the nearest page
}

}  // namespace
