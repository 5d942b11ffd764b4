#include "ui/screens/results_screen.h"

#include <gtest/gtest.h>

#include "core/records/game_statistics.h"
#include "framework/localization/localization.h"
#include "tests/ui/screens/level_flow_fixture.h"
#include "tests/ui/screens/window_reading.h"

namespace Maivor::UI::Testing {
namespace {

using Denovra::Localization::Localization;

TEST_F(LevelFlowTest, TheResultsScreenReportsAFinishedGameOnce) {
    Core::Game& game = StartGame();
    GenerateRound();
    WinRound();
    ScreenManager::ShowScreen(ScreenType::PostLevel);
    ASSERT_TRUE(StepUntilScreen(ScreenType::PostLevel));
    GenerateRound();
    LoseRound();
    ASSERT_TRUE(game.IsOver());

    ScreenManager::ShowScreen(ScreenType::Results);
    ASSERT_TRUE(StepUntilScreen(ScreenType::Results));
    const auto* last = Core::GameStatistics::GetLastGame();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->RoundInfos.size(), 2u);
    const Core::Card& card = *game.LastClickedCard;
    EXPECT_EQ(last->LooseReasonKey,
              "lose_" + card.Icon->Name + "_" + Core::Rule::GetLoseActionName(game.RuleLoseTextKey()));
    EXPECT_EQ(StoredCalls("SetMyScore"), 1);

    auto& window = *Window(ScreenType::Results);
    EXPECT_TRUE(Shows(window, std::to_string(static_cast<int>(game.Score))));
    EXPECT_TRUE(Shows(window, Localization::Get(last->LooseReasonKey)));
    EXPECT_TRUE(Shows(window, "Round " + std::to_string(static_cast<int>(game.RoundIndex))));
    const int correct = game.TotalCorrectActions;
    const int errors = game.TotalErrorsMade;
    const auto percent = [&](int part) {
        return std::to_string(std::lround(100.0 * part / (correct + errors)));
    };
    EXPECT_TRUE(Shows(window, "Correct moves\n" + percent(correct) + "%"));
    EXPECT_TRUE(Shows(window, "Mistakes\n" + percent(errors) + "%"));

    // Back from another screen (the leaderboard, sharing): nothing is recorded or sent again.
    const std::int32_t gameIndex = last->GameIndex;
    ScreenManager::ShowScreen(ScreenType::MainMenu);
    ASSERT_TRUE(StepUntilScreen(ScreenType::MainMenu));
    ScreenManager::ShowPreviousScreen();
    ASSERT_TRUE(StepUntilScreen(ScreenType::Results));
    EXPECT_EQ(StoredCalls("SetMyScore"), 1);
    EXPECT_EQ(Core::GameStatistics::GetLastGame()->GameIndex, gameIndex);

    // Play again: a new game on the pre-level screen; a double tap leaves one pre-level screen.
    const std::size_t stacked = ScreenManager::Instance()->ScreenStack().size();
    ASSERT_TRUE(Press(ResultsScreen::PlayAgainClickName));
    Press(ResultsScreen::PlayAgainClickName);
    ASSERT_TRUE(StepUntilScreen(ScreenType::PreLevel));
    StepSeconds(1);
    EXPECT_EQ(ScreenManager::Instance()->ScreenStack().size(), stacked + 1);
    ASSERT_NE(Core::Game::Current(), nullptr);
    EXPECT_NE(Core::Game::Current(), &game);
    EXPECT_EQ(Core::Game::Current()->RoundIndex, 1);
}

TEST_F(LevelFlowTest, NoActsInAWholeGameShowNoPercentages) {
    Core::Game& game = StartGame();
    GenerateRound();
    // A real game always has acts (its clock starts with the first); this one ends before any.
    game.State = Core::GameState::LostByTime;
    ScreenManager::ShowScreen(ScreenType::Results);
    ASSERT_TRUE(StepUntilScreen(ScreenType::Results));
    auto& window = *Window(ScreenType::Results);
    EXPECT_TRUE(Shows(window, "Correct moves\n0%"));
    EXPECT_TRUE(Shows(window, "Mistakes\n0%"));
    EXPECT_TRUE(Shows(window, Localization::Get(game.RuleLoseTextKey())));
}

}  // namespace
}  // namespace Maivor::UI::Testing
