/*
 * Checks a row of life bulbs through the animator state each one is in. The tests set a limit and
 * an error count, then read the states back, after frames, after hiding and showing the row, and
 * under its display modes. A second test changes the limit and checks the positions and number of
 * the rebuilt bulbs.
 */
#include "ui/widgets/error_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/animator.h"
#include "engine/sdl/rect_transform.h"
#include "tests/support/ui_fixture.h"
#include "ui/kit/place.h"
#include "ui/kit/theme.h"

namespace {

using namespace Maivor::UI;

class ErrorDisplayTest : public UiTesting::UiFixture {
  protected:
    ErrorDisplay& Add() {
        Engine::Object& canvas = AddCanvas();
        root = &canvas.AddChild(BuildErrorDisplay(Theme{}, Place::At(0, 0, 600, 100), 60, 80));
        return *root->GetComponent<ErrorDisplay>();
    }
    static std::vector<std::string> States(const ErrorDisplay& lives) {
        std::vector<std::string> states;
        for (std::size_t i = 0; i < lives.Bulbs().size(); ++i) states.emplace_back(lives.BulbState(i));
        return states;
    }
    Engine::Object* root = nullptr;
};

TEST_F(ErrorDisplayTest, LostLivesBurnWhenLostAndShowEmptyWhenShownAgain) {
    ErrorDisplay& lives = Add();
    lives.SetMaxErrors(5);
    lives.SetErrors(2);
    using V = std::vector<std::string>;
    // Lives are lost from the right: with 2 errors out of 5, bulbs 0 to 2 stay full and bulbs 3
    // and 4 burn.
    EXPECT_EQ(States(lives), (V{"full", "full", "full", "burn", "burn"}));
    Frames(30);  // the burn has played out
    EXPECT_EQ(lives.Bulbs()[3]->CurrentState(), "burn");
    lives.SetErrors(3);  // the third loss burns only the new bulb; the burnt ones stay as they are
    EXPECT_EQ(lives.Bulbs()[3]->StateTime(), lives.Bulbs()[4]->StateTime());
    Frame();
    EXPECT_EQ(lives.Bulbs()[2]->CurrentState(), "burn");
    // A smaller state time means a later start, so bulb 2 began burning after bulb 3, whose own
    // burn was not restarted.
    EXPECT_LT(lives.Bulbs()[2]->StateTime(), lives.Bulbs()[3]->StateTime());

    root->SetActive(false);
    root->SetActive(true);
    // Three errors leave 5 - 3 = 2 full bulbs. Showing the row again replaces the finished burns
    // with the resting empty state.
    EXPECT_EQ(States(lives), (V{"full", "full", "empty", "empty", "empty"}));

    lives.SetFlashEmptyLives(true);
    lives.Refresh(false);
    EXPECT_EQ(States(lives), (V{"full", "full", "flashing", "flashing", "flashing"}));
    lives.SetInsideSaveMe(true);
    lives.Refresh(true);
    // This mode wins over the flashing that is still switched on, and covers the two full bulbs as
    // well.
    EXPECT_EQ(States(lives), (V(5, "save me show")));
}

TEST_F(ErrorDisplayTest, ANewLimitRebuildsTheRowCentred) {
    ErrorDisplay& lives = Add();
    lives.SetMaxErrors(4);
    Frame();
    ASSERT_EQ(lives.Bulbs().size(), 4u);
    lives.SetMaxErrors(3);
    ASSERT_EQ(lives.Bulbs().size(), 3u);
    std::vector<float> xs;
    for (const Engine::Animator* bulb : lives.Bulbs())
        xs.push_back(Engine::RectTransform::Of(bulb->GetObject()).AnchoredPosition.X);
    EXPECT_EQ(xs, (std::vector<float>{-80, 0, 80}));
    // Bulbs() gives the new row at once, but the children are counted only after a frame has
    // passed.
    Frame();
    EXPECT_EQ(root->Child(0).ChildCount(), 3u);  // the old row is gone
}

}  // namespace
