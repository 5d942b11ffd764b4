/*
 * Plays a round to its win through the shared level-flow fixture, then brings up the post-level
 * screen and checks both the game and the window. Showing that screen moves the game to its next
 * round and stores it, so the figures of the finished round have to be read beforehand. The count
 * of the totals is followed by stepping time in small known amounts. The second test covers the
 * buttons: whether the bonus is offered, and that a double tap moves on once.
 */
#include "ui/screens/post_level_screen.h"

#include <gtest/gtest.h>

#include "core/records/saved_game.h"
#include "framework/utility/format.h"
#include "tests/ui/screens/level_flow_fixture.h"
#include "tests/ui/screens/window_reading.h"
#include "ui/widgets/counting_numbers.h"

namespace Maivor::UI::Testing {
namespace {

using Denovra::Utility::Format;

TEST_F(LevelFlowTest, ThePostLevelScreenMovesTheGameOnAndCountsTheGainsIntoTheTotals) {
    Core::Game& game = StartGame();
    GenerateRound();
    WinRound();
    // These values are copied while the finished round is still the current one; after the screen
    // is shown, the same calls would answer for the next round.
    const int score = game.Score;
    const int gain = game.RoundScoreIncrease();
    const float roundTime = game.Difficulty().RoundTime;
    const float timeForNextStage = game.TimeForNextStage();
    const float timeGain = game.BonusTime();
    const int roundIndex = game.RoundIndex;
    const std::string timeUsed = Format(static_cast<float>(game.RoundTimeWasted), "0.00") + " s";
    ASSERT_GT(gain, 0);

    ScreenManager::ShowScreen(ScreenType::PostLevel);
    ASSERT_TRUE(StepUntilShown(ScreenType::PostLevel));
    // The game is at its next round and stored.
    EXPECT_EQ(game.RoundIndex, roundIndex + 1);
    EXPECT_EQ(game.Rules.size(), 2u);
    EXPECT_TRUE(Core::SavedGame::ProgressSaved());

    auto& window = *Window(ScreenType::PostLevel);
    std::vector<CountingNumbers*> totals;
    FindAll(window, totals);
    ASSERT_EQ(totals.size(), 2u);
    // The search returns the score before the time, and the checks below depend on that order.
    CountingNumbers& scoreTotal = *totals[0];
    CountingNumbers& timeTotal = *totals[1];
    // At first: the total before the round with the gain beside it, the round's own time.
    EXPECT_FLOAT_EQ(scoreTotal.Current(), static_cast<float>(score - gain));
    // With a score of 120 of which 20 came from this round, the count starts at 100 with "+20"
    // beside it and ends at 120. The time total likewise runs from this round's time to the next
    // stage's.
    EXPECT_FLOAT_EQ(timeTotal.Current(), roundTime);
    EXPECT_TRUE(Shows(window, std::string("+").append(std::to_string(gain))));
    // The time gain pops up only when the round earned some.
    const std::string timeGainText = Format(timeGain, "+0;-0");
    // The gain is judged as it is displayed: one that rounds to zero reads "+0" and must stay
    // hidden, while a gain of 5 must show as "+5 s".
    EXPECT_EQ(Shows(window, timeGainText + " s"), timeGainText != "+0") << timeGainText;
    EXPECT_FALSE(Shows(window, "+0 s"));
    EXPECT_TRUE(Shows(window, timeUsed));
    EXPECT_TRUE(Shows(window, "Rule 1"));

    // 0.4 s on the gains pop up, 1 s later they are consumed, 0.2 s later the totals count.
    StepSeconds(1.5f - FrameTime);
    EXPECT_FLOAT_EQ(scoreTotal.Current(), static_cast<float>(score - gain));
    EXPECT_FALSE(scoreTotal.IsCounting());
    // The steps so far add up to 1.5 s less a frame; this brings them to 1.6 s and a frame, just
    // past the 0.4 + 1 + 0.2 s at which counting begins.
    StepSeconds(0.1f + 2 * FrameTime);
    EXPECT_TRUE(scoreTotal.IsCounting());
    StepSeconds(2.1f);
    EXPECT_FALSE(scoreTotal.IsCounting());
    EXPECT_FALSE(timeTotal.IsCounting());
    EXPECT_FLOAT_EQ(scoreTotal.Current(), static_cast<float>(score));
    EXPECT_FLOAT_EQ(timeTotal.Current(), timeForNextStage);
    EXPECT_TRUE(Shows(window, std::to_string(score)));
    EXPECT_TRUE(Shows(window, Format(timeForNextStage, "0") + " s"));
}

TEST_F(LevelFlowTest, ThePostLevelButtonsActOnceAndOfferTheBonusOnlyWhenTheGameAllowsIt) {
    struct Case {
        const char* Name;
        int MinAdRound;
        bool Offered;
    };
    for (const Case& c : {Case{"a continuation allowed", 0, true}, Case{"too early for one", 50, false}}) {
        SCOPED_TRACE(c.Name);
        _config.MinAdRound = c.MinAdRound;
        StartGame();
        GenerateRound();
        WinRound();
        ScreenManager::ShowScreen(ScreenType::PostLevel);
        ASSERT_TRUE(StepUntilScreen(ScreenType::PostLevel));
        auto* bonus = Engine::Button::Find(*Window(ScreenType::PostLevel), PostLevelScreen::WatchAdClickName);
        // In the first rounds of a game, a minimum round of 0 lets the bonus through and 50 holds
        // it back, in which case the button is absent from the window.
        EXPECT_EQ(bonus != nullptr, c.Offered);
        const std::size_t stacked = ScreenManager::Instance()->ScreenStack().size();
        // A double tap moves on once.
        ASSERT_TRUE(Press(PostLevelScreen::NextStageClickName));
        Press(PostLevelScreen::NextStageClickName);
        ASSERT_TRUE(StepUntilScreen(ScreenType::PreLevel));
        StepSeconds(1);
        // The stack may grow by one pre-level screen only; a second tap that also acted would be
        // seen here.
        EXPECT_EQ(ScreenManager::Instance()->ScreenStack().size(), stacked + 1);
    }
}

}  // namespace
}  // namespace Maivor::UI::Testing
