/*
 * Checks the bonus screen from two sides: the list of rules it builds from the current game, and
 * the way through it after a won round. The list is made when the screen is shown, so the first
 * test changes the game's rules and then shows the screen to see the change. The second test
 * follows the path from the post-level screen through the bonus screen to the next pre-level
 * screen.
 */
#include "ui/screens/save_me_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "tests/ui/screens/level_flow_fixture.h"
#include "ui/kit/rounded_box.h"
#include "ui/screens/post_level_screen.h"
#include "ui/widgets/save_me_screen_rule.h"

namespace Maivor::UI::Testing {
namespace {

using Type = SaveMeScreenRule::Type;

TEST_F(LevelFlowTest, RulesAreListedNewestFirstWithTheCurrentOneHighlighted) {
    Core::Game& game = StartGame();
    // Three rules of the stage; the table asks for the second.
    const auto rules = _assets->All<Core::Rule>();
    ASSERT_GE(rules.size(), 3u);
    // Fills up from the number of rules the game already has: with one rule at the start, those at
    // index 1 and 2 are added. The assertion above keeps the index inside the stage's list.
    while (game.Rules.size() < 3)
        game.Rules.push_back(std::make_unique<Core::Rule>(*rules[game.Rules.size()]));
    game.RuleIndex = 1;
    ScreenManager::ShowScreen(ScreenType::SaveMe);
    ASSERT_TRUE(StepUntilScreen(ScreenType::SaveMe));
    const auto& rows = Window(ScreenType::SaveMe)->GetComponent<SaveMeScreen>()->Rules();
    ASSERT_EQ(rows.size(), 3u);
    const std::array<std::string, 3> numbers = {"3", "2", "1"};
    const std::array<Type, 3> looks = {Type::Prev, Type::Current, Type::Next};
    // Starting at -1 lets the first row sit at 0 and still pass the comparison.
    float lastY = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& parts = rows[i]->GetParts();
        EXPECT_EQ(parts.NumberText->Content(), numbers[i]);
        // Rows run against the order of the rules: row 0 shows rule index 2 under number 3, and
        // row 1 shows index 1, the highlighted one.
        EXPECT_EQ(parts.DescriptionText->Content(), game.Rules[2 - i]->DescriptionText());
        EXPECT_EQ(parts.Highlight->GetObject().ActiveSelf(), looks[i] == Type::Current);
        const float y = Engine::RectTransform::Of(rows[i]->GetObject()).AnchoredPosition.Y;
        EXPECT_GT(y, lastY);  // from the top down
        lastY = y;
    }
    // Shown again, the rows are made anew.
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    ASSERT_TRUE(StepUntilScreen(ScreenType::PreLevel));
    game.Rules.pop_back();
    game.RuleIndex = 0;
    ScreenManager::ShowScreen(ScreenType::SaveMe);
    ASSERT_TRUE(StepUntilScreen(ScreenType::SaveMe));
    EXPECT_EQ(Window(ScreenType::SaveMe)->GetComponent<SaveMeScreen>()->Rules().size(), 2u);
}

TEST_F(LevelFlowTest, ClosingTheBonusScreenReachedAfterARoundGoesOnToTheNextRound) {
    StartGame();
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    PlayToGameScreen();
    WinRound();
    ASSERT_TRUE(StepUntilScreen(ScreenType::PostLevel));
    Core::Game& game = *Core::Game::Current();
    // Read before the press, because the expected round time is built from the earlier bonus plus
    // the ad's. With a base of 20, a bonus of 3, an ad bonus of 5 and a limit of 25, the result is
    // 25, not 28.
    const float before = game.BonusTime();
    ASSERT_TRUE(Press(PostLevelScreen::WatchAdClickName));
    Press(PostLevelScreen::WatchAdClickName);
    ASSERT_TRUE(StepUntilScreen(ScreenType::SaveMe));
    // The bonus goes to the coming round, as far as a round may last.
    EXPECT_FLOAT_EQ(game.TotalRoundTime, std::min(game.Difficulty().RoundTime + before + game.AdTimeBonus(),
                                                  game.MaxRoundDuration()));
    ASSERT_TRUE(Press(SaveMeScreen::CloseClickName));
    ASSERT_TRUE(StepUntilScreen(ScreenType::PreLevel));
}

}  // namespace
}  // namespace Maivor::UI::Testing
