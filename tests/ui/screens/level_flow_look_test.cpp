// Screenshots of the level flow's windows on a tall phone, in English and in Russian, for a person to
// look at (<build>/screenshots/level_flow_*.png), taken along one game played through the real screens.
#include <gtest/gtest.h>

#include "tests/ui/screens/level_flow_fixture.h"
#include "ui/popups/ask_save_me_popup.h"
#include "ui/screens/post_level_screen.h"
#include "ui/screens/pre_level_screen.h"
#include "ui/screens/save_me_screen.h"

namespace Maivor::UI::Testing {
namespace {

class LevelFlowLook : public LevelFlowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LevelFlowLook, EveryWindowOfTheRoundCycle) {
    const std::string language = GetParam();
    SetLanguage(language);
    const std::string suffix = language == "English" ? "en" : "ru";
    Core::Game& game = StartGame();
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    for (int round = 0; round < 2; ++round) {
        PlayToGameScreen();
        WinRound();
        ASSERT_TRUE(StepUntilScreen(ScreenType::PostLevel));
        ASSERT_TRUE(Press(PostLevelScreen::NextStageClickName));
    }
    ASSERT_TRUE(StepUntilScreen(ScreenType::PreLevel));
    StepSeconds(1);
    Screenshot("level_flow_pre_level_" + suffix);

    ASSERT_TRUE(Press(PreLevelScreen::StartClickName));
    ASSERT_TRUE(StepUntilScreen(ScreenType::Game));
    WinRound();
    ASSERT_TRUE(StepUntilScreen(ScreenType::PostLevel));
    StepSeconds(0.5f);
    Screenshot("level_flow_post_level_gains_" + suffix);
    StepSeconds(3);
    Screenshot("level_flow_post_level_" + suffix);
    ASSERT_TRUE(Press(PostLevelScreen::NextStageClickName));

    PlayToGameScreen();
    ActRight();
    LoseRound();
    ASSERT_TRUE(StepUntilPopup(PopupType::AskSaveMe));
    StepSeconds(0.5f);
    Screenshot("level_flow_ask_save_me_" + suffix);
    ASSERT_TRUE(Press(AskSaveMePopup::SaveClickName));
    ASSERT_TRUE(StepUntilScreen(ScreenType::SaveMe));
    StepSeconds(0.5f);
    Screenshot("level_flow_save_me_" + suffix);

    ASSERT_TRUE(Press(SaveMeScreen::CloseClickName));
    ASSERT_TRUE(StepUntilScreen(ScreenType::Game));
    StepSeconds(1.2f);
    LoseRound();
    ASSERT_TRUE(game.IsOver());
    ASSERT_TRUE(StepUntilScreen(ScreenType::Results, 10));
    StepSeconds(1);
    Screenshot("level_flow_results_" + suffix);
}

INSTANTIATE_TEST_SUITE_P(Languages, LevelFlowLook, ::testing::Values("English", "Russian"));

}  // namespace
}  // namespace Maivor::UI::Testing
