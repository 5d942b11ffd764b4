// The offer to continue a lost round: the line of seconds it gives back shows the round time used, and is
// left out when that rounds to no seconds at all.
#include <gtest/gtest.h>

#include "framework/utility/format.h"
#include "tests/ui/screens/level_flow_fixture.h"
#include "tests/ui/screens/window_reading.h"
#include "ui/popups/ask_save_me_popup.h"
#include "ui/widgets/error_display.h"

namespace Maivor::UI::Testing {
namespace {

struct TimeLineCase {
    const char* Name;
    float PlayedSeconds;  // before the wrong acts that lose the round
    bool Shown;
};

class AskSaveMeTimeLine : public LevelFlowTest, public ::testing::WithParamInterface<TimeLineCase> {};

TEST_P(AskSaveMeTimeLine, ShowsTheSecondsGivenBackOrLeavesTheLineOut) {
    StartGame();
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    PlayToGameScreen();
    Core::Game& game = *Core::Game::Current();
    // The first round's clock starts at the first act.
    ActRight();
    StepSeconds(GetParam().PlayedSeconds);
    LoseRound();
    ASSERT_EQ(game.State, Core::GameState::LostByAction);
    ASSERT_TRUE(StepUntilPopup(PopupType::AskSaveMe));
    const Engine::Object& popup = *Window(PopupType::AskSaveMe);

    const float added = game.TotalRoundTime - game.TimeRemaining;
    const std::string line = Denovra::Utility::FormatComposite(AskSaveMePopup::TimeAddFormat, added, "s");
    EXPECT_EQ(Shows(popup, line), GetParam().Shown) << line;
    EXPECT_FALSE(Shows(popup, "+ 0<size=70%> s</size>"));

    StepSeconds(0.5f);
    Screenshot(std::string("ask_save_me_") + GetParam().Name);
    auto* lives = Find<ErrorDisplay>(popup);
    ASSERT_NE(lives, nullptr);
    EXPECT_TRUE(lives->GetObject().ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(RoundTimeUsed, AskSaveMeTimeLine,
                         ::testing::Values(TimeLineCase{"LostAtOnce", 0, false},
                                           TimeLineCase{"AfterAFewSeconds", 2.6f, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace Maivor::UI::Testing
