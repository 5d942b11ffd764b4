// The round's names in the corner over the real screens: what it names, that it keeps the last names
// when the game is gone, and that a player's build does not show it.
#include "ui/debug/round_name_drawer.h"

#include <gtest/gtest.h>

#include "core/rules/round_box.h"
#include "core/rules/rule.h"
#include "engine/sdl/text.h"
#include "tests/ui/debug/debug_fixture.h"
#include "ui/kit/kit.h"
#include "ui/kit/theme.h"

namespace Maivor::UI::Testing {
namespace {

TEST_F(DebugToolsTest, TheRoundNamesShowTheRoundBoxAndItsRuleAndOutliveTheGame) {
    Engine::Object& label = _canvas->AddChild(BuildRoundNameDrawer(Theme::Default()));
    const Engine::Text& text = TextOf(label);
    PauseARound();
    const Core::Game& game = *Core::Game::Current();
    const std::string names = game.RoundBox->Name + " / " + game.Rules.back()->Name;
    EXPECT_EQ(text.Content(), names);
    EXPECT_TRUE(text.Enabled());
    // In front of the windows shown after it.
    EXPECT_EQ(&_canvas->Child(_canvas->ChildCount() - 1), &label);

    ASSERT_TRUE(Press(PauseScreen::ExitHandler));
    ASSERT_TRUE(StepUntilScreen(ScreenType::MainMenu));
    EXPECT_EQ(Core::Game::Current(), nullptr);
    EXPECT_EQ(text.Content(), names);

    UseProductionProfile();
    Step();
    EXPECT_FALSE(RoundNameDrawer::Shown());  // tests are no development run
    EXPECT_FALSE(text.Enabled());
}

}  // namespace
}  // namespace Maivor::UI::Testing
