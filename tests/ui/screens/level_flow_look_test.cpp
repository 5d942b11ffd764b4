// Screenshots of the level flow's windows on a tall phone, in English and in Russian, for a person to
// look at (<build>/screenshots/level_flow_*.png). The checks are only that every window came up.
#include <gtest/gtest.h>

#include "tests/ui/screens/level_flow_fixture.h"

namespace Maivor::UI::Testing {
namespace {

class LevelFlowLook : public LevelFlowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LevelFlowLook, EveryWindowOfTheRoundCycle) {
    const std::string language = GetParam();
    SetLanguage(language);
    const std::string suffix = language == "English" ? "en" : "ru";
    // A game a few rounds in, so the screens have something to show.
    Core::Game& game = StartGame();
    for (int round = 0; round < 2; ++round) {
        GenerateRound();
        WinRound();
        ScreenManager::ShowScreen(ScreenType::PostLevel);
        ASSERT_TRUE(StepUntilScreen(ScreenType::PostLevel));
    }
    StepSeconds(4);
    Screenshot("level_flow_post_level_" + suffix);

    ScreenManager::ShowScreen(ScreenType::PreLevel);
    ASSERT_TRUE(StepUntilScreen(ScreenType::PreLevel));
    StepSeconds(1);
    Screenshot("level_flow_pre_level_" + suffix);

    GenerateRound();
    ActRight();
    LoseRound();
    ASSERT_TRUE(game.IsOver());
    ScreenManager::ShowScreen(ScreenType::Results);
    ASSERT_TRUE(StepUntilScreen(ScreenType::Results));
    StepSeconds(1);
    Screenshot("level_flow_results_" + suffix);
}

INSTANTIATE_TEST_SUITE_P(Languages, LevelFlowLook, ::testing::Values("English", "Russian"));

}  // namespace
}  // namespace Maivor::UI::Testing
