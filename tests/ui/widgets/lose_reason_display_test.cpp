#include "ui/widgets/lose_reason_display.h"

#include <gtest/gtest.h>

#include "core/rules/card_icon.h"
#include "tests/ui/screens/level_flow_fixture.h"

namespace Maivor::UI::Testing {
namespace {

TEST(LoseReasonKey, NamesTheCharacterAndTheRulesAct) {
    Core::CardIcon owl;
    owl.Name = "Owl";
    EXPECT_EQ(LoseReasonDisplay::GetErrorLoseReasonKey("lose_red_tap", owl), "lose_Owl_tap");
    EXPECT_EQ(LoseReasonDisplay::GetErrorLoseReasonKey("lose_fliers_catch", owl), "lose_Owl_catch");
    EXPECT_EQ(LoseReasonDisplay::GetErrorLoseReasonKey("shake", owl), "lose_Owl_shake");
}

TEST_F(LevelFlowTest, TheReasonOfALostGameDependsOnHowItWasLost) {
    Core::Game& game = StartGame();
    WaitForSeed();
    game.GenerateTable(_generator->BestSeed());
    const std::string ruleKey = game.RuleLoseTextKey();
    ASSERT_FALSE(ruleKey.empty());
    const Core::Card card = **game.Table->Cards().begin();

    // Out of time: the rule's own text.
    game.State = Core::GameState::LostByTime;
    EXPECT_EQ(LoseReasonDisplay::GetAutoLoseReasonKey(), ruleKey);
    // Out of lives: the character that was tapped last.
    game.State = Core::GameState::LostByAction;
    game.RoundErrorsMade = static_cast<int>(game.MaxErrors);
    game.LastClickedCard = card;
    EXPECT_EQ(LoseReasonDisplay::GetAutoLoseReasonKey(),
              "lose_" + card.Icon->Name + "_" + Core::Rule::GetLoseActionName(ruleKey));
    // Out of lives with no card ever tapped (only shakes and songs): the rule's text, not a broken key.
    game.LastClickedCard.reset();
    EXPECT_EQ(LoseReasonDisplay::GetAutoLoseReasonKey(), ruleKey);
}

}  // namespace
}  // namespace Maivor::UI::Testing
