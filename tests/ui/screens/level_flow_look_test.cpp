// Screenshots of the level flow's windows on a tall phone, in English and in Russian, for a person to
// look at (<build>/screenshots/level_flow_*.png), taken along one game played through the real screens.
// At each picture every text shown fits its box: no translation runs out of its button, tile or line.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/sdl/canvas.h"
#include "tests/ui/screens/level_flow_fixture.h"
#include "tests/ui/screens/window_reading.h"
#include "ui/popups/ask_save_me_popup.h"
#include "ui/screens/post_level_screen.h"
#include "ui/screens/pre_level_screen.h"
#include "ui/screens/save_me_screen.h"

namespace Maivor::UI::Testing {
namespace {

class LevelFlowLook : public LevelFlowTest, public ::testing::WithParamInterface<const char*> {
  protected:
    static const Engine::Object* Named(const Engine::Object& object, std::string_view name) {
        if (object.Name() == name) return &object;
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            if (const Engine::Object* found = Named(object.Child(i), name)) return found;
        return nullptr;
    }
    // The picture, and a failure for each text of the current screen and popup that runs out of its box.
    void Look(const std::string& name) {
        Screenshot(name);
        const float pixelsPerUnit = Engine::Canvas::All().front()->ScaleFor(DisplayWidth, DisplayHeight);
        if (const auto* screen = ScreenManager::CurrentScreen())
            for (const std::string& fault :
                 TextsOutsideTheirBoxes(screen->Screen->GetObject(), pixelsPerUnit))
                ADD_FAILURE() << name << ": " << fault;
        if (const auto* popup = ScreenManager::CurrentPopup())
            for (const std::string& fault : TextsOutsideTheirBoxes(*popup->Popup, pixelsPerUnit))
                ADD_FAILURE() << name << ": " << fault;
    }
};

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
    Look("level_flow_pre_level_" + suffix);

    ASSERT_TRUE(Press(PreLevelScreen::StartClickName));
    ASSERT_TRUE(StepUntilScreen(ScreenType::Game));
    WinRound();
    ASSERT_TRUE(StepUntilScreen(ScreenType::PostLevel));
    StepSeconds(0.5f);
    Look("level_flow_post_level_gains_" + suffix);
    StepSeconds(3);
    Look("level_flow_post_level_" + suffix);
    // A tall phone has room for the won rule's character above the figures.
    const Engine::Object* character = Named(ScreenManager::CurrentScreen()->Screen->GetObject(), "Character");
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(character->ActiveInHierarchy());
    ASSERT_TRUE(Press(PostLevelScreen::NextStageClickName));

    PlayToGameScreen();
    ActRight();
    LoseRound();
    ASSERT_TRUE(StepUntilPopup(PopupType::AskSaveMe));
    StepSeconds(0.5f);
    Look("level_flow_ask_save_me_" + suffix);
    ASSERT_TRUE(Press(AskSaveMePopup::SaveClickName));
    ASSERT_TRUE(StepUntilScreen(ScreenType::SaveMe));
    StepSeconds(0.5f);
    Look("level_flow_save_me_" + suffix);

    ASSERT_TRUE(Press(SaveMeScreen::CloseClickName));
    ASSERT_TRUE(StepUntilScreen(ScreenType::Game));
    StepSeconds(1.2f);
    LoseRound();
    ASSERT_TRUE(game.IsOver());
    ASSERT_TRUE(StepUntilScreen(ScreenType::Results, 10));
    StepSeconds(1);
    Look("level_flow_results_" + suffix);
}

INSTANTIATE_TEST_SUITE_P(Languages, LevelFlowLook, ::testing::Values("English", "Russian"));

}  // namespace
}  // namespace Maivor::UI::Testing
