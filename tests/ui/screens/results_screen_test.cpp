/*
 * Plays games to their end and checks what the results screen then shows, records and sends. The
 * tests start a game, generate and end a round, ask the screen manager for the results and step
 * until that screen has arrived before reading its window. The game object is the measure: the
 * texts, the stored last game and its reason are compared with its fields. The check of long
 * reasons takes its texts from the game's own translation tables, so it follows them as they
 * change.
 */
#include "ui/screens/results_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/records/game_statistics.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "framework/localization/localization.h"
#include "tests/ui/screens/level_flow_fixture.h"
#include "tests/ui/screens/window_reading.h"
#include "ui/kit/fit_text.h"

namespace Maivor::UI::Testing {
namespace {

using Denovra::Localization::Localization;

// The longest text of a "lose_" key in the game's tables, in the table column of the language
// (1 English, 2 Russian, 3 German), measured in characters.
std::string LongestLoseReason(int column) {
    // Keeps the longest cell met so far over all the tables; on a tie the first one stays. If no
    // row matches, the result is empty, which the caller refuses.
    std::string longest;
    std::size_t longestLength = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(MAIVOR_SOURCE_DIR) /
                                                                 "assets/localization")) {
        if (entry.path().extension() != ".tsv") continue;
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) {
            if (line.rfind("lose_", 0) != 0) continue;
            std::vector<std::string> cells;
            std::stringstream row(line);
            for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
            // Cell 0 holds the key, so German in column 3 needs at least four cells. A row that
            // ends earlier is passed over, not read past its end.
            if (static_cast<int>(cells.size()) <= column) continue;
            const std::string& text = cells[static_cast<std::size_t>(column)];
            std::size_t length = 0;
            // Counts UTF-8 characters by leaving out continuation bytes, whose top two bits are
            // 10. A Cyrillic letter stored as d0 9f adds 1 for d0 and 0 for 9f; counting bytes
            // would make Russian look about twice as long.
            for (const unsigned char c : text) length += (c & 0xc0) != 0x80;
            if (length > longestLength) {
                longestLength = length;
                longest = text;
            }
        }
    }
    return longest;
}

TEST_F(LevelFlowTest, TheLongestReasonInEveryLanguageStaysInsideItsBox) {
    Core::Game& game = StartGame();
    GenerateRound();
    LoseRound();
    ASSERT_TRUE(game.IsOver());
    ScreenManager::ShowScreen(ScreenType::Results);
    ASSERT_TRUE(StepUntilScreen(ScreenType::Results));
    auto* fit = Find<FitText>(*Window(ScreenType::Results));
    ASSERT_NE(fit, nullptr);
    auto& reason = *fit->GetObject().GetComponent<Engine::Text>();
    const Engine::Vector2 box = Engine::RectTransform::Of(fit->GetObject()).Size();
    // A short reason gives the full size to compare with. The step after each change of text lets
    // the fitting run before the font size is read.
    reason.SetText("Out of time");
    Step();
    const float fullSize = reason.FontSize();
    const struct {
        const char* Language;
        int Column;
    } languages[] = {{"English", 1}, {"Russian", 2}, {"German", 3}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.Language);
        const std::string text = LongestLoseReason(language.Column);
        ASSERT_FALSE(text.empty());
        reason.SetText(text);
        Step();
        // Drawn at the display's scale: half a pixel per unit on this phone.
        const float pixelsPerUnit = static_cast<float>(DisplayWidth) / 1080;
        // The layout is measured in pixels and divided back into the box's units: at half a pixel
        // per unit, a height of 60 pixels counts as 120.
        EXPECT_LE(reason.LayoutFor(box.X, box.Y, pixelsPerUnit).Height / pixelsPerUnit, box.Y);
        EXPECT_GE(reason.FontSize(), fullSize * fit->MinimumShare());
    }
    // A short reason is drawn at the full size again.
    reason.SetText("Out of time");
    Step();
    EXPECT_FLOAT_EQ(reason.FontSize(), fullSize);
}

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
    // After a wrong act the stored reason names the card's icon and the action, in the form
    // lose_Duck_tap.
    EXPECT_EQ(last->LooseReasonKey,
              "lose_" + card.Icon->Name + "_" + Core::Rule::GetLoseActionName(game.RuleLoseTextKey()));
    EXPECT_EQ(StoredCalls("SetMyScore"), 1);

    auto& window = *Window(ScreenType::Results);
    EXPECT_TRUE(Shows(window, std::to_string(static_cast<int>(game.Score))));
    EXPECT_TRUE(Shows(window, Localization::Get(last->LooseReasonKey)));
    EXPECT_TRUE(Shows(window, "Round " + std::to_string(static_cast<int>(game.RoundIndex))));
    const int correct = game.TotalCorrectActions;
    const int errors = game.TotalErrorsMade;
    // Each share is rounded by itself, halves upwards: 7 correct and 1 error are 87.5 and 12.5,
    // shown as 88% and 13%. The sum must not be zero, so at least one act has to come first.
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
    // The second tap's result is left open, since the button may no longer answer. The stack
    // decides: after a further second it must have grown by one, not two.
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
    // With 0 correct and 0 errors there is no sum to divide by, and both shares must still read
    // 0%.
    EXPECT_TRUE(Shows(window, "Correct moves\n0%"));
    EXPECT_TRUE(Shows(window, "Mistakes\n0%"));
    EXPECT_TRUE(Shows(window, Localization::Get(game.RuleLoseTextKey())));
}

}  // namespace
}  // namespace Maivor::UI::Testing
