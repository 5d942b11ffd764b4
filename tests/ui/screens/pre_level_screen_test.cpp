/*
 * Drives the pre-level screen, the stop between rounds, through the level-flow fixture with a
 * stepped clock. Showing the screen creates a game, keeps the one already running, or tries to
 * continue a stored one and falls back to the main menu when that fails. Pressing start then needs
 * a seed for the round, and the screen waits a limited time for the search before taking the best
 * one seen. The other tests cover the first-visit help, the notice of a harder stage and the
 * timing of the character's voice.
 */
#include "ui/screens/pre_level_screen.h"

#include "core/rules/card_icon.h"
#include "engine/sdl/audio/audio_source.h"
#include "ui/common/sound_controller.h"
#include "ui/widgets/pre_level_animation_player.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/records/saved_game.h"
#include "engine/runtime/log.h"
#include "engine/sdl/text.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/ui/screens/level_flow_fixture.h"
#include "tests/ui/screens/window_reading.h"
#include "ui/screens/how_to_play_screen.h"
#include "ui/window_catalog.h"

namespace Maivor::UI::Testing {
namespace {

using Denovra::Utility::EncryptedPlayerPrefs;

TEST_F(LevelFlowTest, TheFirstVisitEverBringsUpHowToPlayAndLaterVisitsDoNot) {
    // The stored key is what marks the help as seen, so removing it makes the next visit count as
    // the first ever.
    ASSERT_TRUE(EncryptedPlayerPrefs::DeleteKey(PreLevelScreen::HowToPlayShownKey).Ok());
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    ASSERT_TRUE(StepUntilScreen(ScreenType::HowToPlay));
    EXPECT_TRUE(EncryptedPlayerPrefs::HasKey(PreLevelScreen::HowToPlayShownKey));
    // Closing it goes back to the pre-level screen that brought it up.
    ASSERT_TRUE(Press(HowToPlayScreen::CloseHandler));
    ASSERT_TRUE(StepUntilScreen(ScreenType::PreLevel));
    // Going by way of the main menu makes the second showing a visit of its own. The extra steps
    // leave time for the help to come up, which would change the current screen checked at the
    // end.
    for (const ScreenType next : {ScreenType::MainMenu, ScreenType::PreLevel}) {
        ScreenManager::ShowScreen(next);
        ASSERT_TRUE(StepUntilScreen(next));
        Step(5);
    }
    EXPECT_EQ(CurrentScreen(), ScreenType::PreLevel);
}

TEST_F(LevelFlowTest, StartWaitsForTheSeedWithDotsThenTakesTheBestOneFound) {
    StartGame();
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    ASSERT_TRUE(StepUntilScreen(ScreenType::PreLevel));
    // A search that never finds: the screen waits its three seconds and plays the best seed seen.
    _time.SetAdvancePerRead(1);  // the search's first slice ends before it tries a seed
    _generator->Restart(false);
    // With its routines stopped, the search cannot find a seed during the wait, so start has to
    // run into its time limit. The clock then stops advancing on reads, and the wait is timed by
    // the steps alone.
    _generator->StopAllRoutines();
    _time.SetAdvancePerRead(0);
    ASSERT_FALSE(_generator->BestSeedFound());
    auto& window = *Window(ScreenType::PreLevel);
    ASSERT_TRUE(Press(PreLevelScreen::StartClickName));
    const Engine::Text& generating = *window.GetComponent<PreLevelScreen>()->GetParts().GeneratingText;
    const std::string base = Denovra::Localization::Localization::Get("generating");
    std::vector<std::string> shown;
    // The loop ends when the screen stops starting, and 3.5 s bounds it so that a screen that
    // never finished would fail the checks below instead of hanging the test.
    for (int frame = 0; frame < 3.5f / FrameTime && window.GetComponent<PreLevelScreen>()->IsStarting();
         ++frame) {
        // Only changes are recorded: a text that stays up for many frames counts once, which makes
        // the list independent of the frame rate.
        if (shown.empty() || shown.back() != generating.Content()) shown.push_back(generating.Content());
        Step();
    }
    const std::vector<std::string> dots = {base,       base + ".",  base + "..",  base + "...", base,
                                           base + ".", base + "..", base + "...", base,         base + "."};
    // The ten texts are two full rounds of none to three dots, eight in all, and the first two of
    // a third. At three seconds in total, each stands for about 0.3 s.
    EXPECT_EQ(shown, dots);
    // A table proves that the round was made from the best seed, although the search never
    // reported success.
    EXPECT_NE(Core::Game::Current()->Table, nullptr);
    EXPECT_FALSE(window.GetComponent<PreLevelScreen>()->IsStarting());
}

// A stored game that cannot be rebuilt is taken out of play for the main menu, kept aside for support,
// and the log says so in one line with the reason.
TEST_F(LevelFlowTest, AStoredGameThatCannotBeRebuiltIsSetAsideForTheMainMenu) {
    struct Case {
        const char* Log;
        const char* Reason;
    };
    for (const Case& c :
         {Case{"this is not an action log", "not valid Base64"}, {"AAAAAA==", "Unknown action type"}}) {
        // The two logs fail at different stages: the first is refused as Base64, while the second
        // gets through that and fails when its actions are read. Both must end in the same way.
        Core::SavedGame::SetGameSave(c.Log);
        Engine::LogCapture log;
        ScreenManager::ShowScreen(ScreenType::PreLevel);
        ASSERT_TRUE(StepUntilScreen(ScreenType::MainMenu)) << c.Log;
        EXPECT_FALSE(Core::SavedGame::ProgressSaved()) << c.Log;
        EXPECT_EQ(Core::Game::Current(), nullptr) << c.Log;
        const std::vector<std::string> errors = log.Errors();
        // This has to be an assertion, because the lines below read the first entry; it also holds
        // the log to a single error per failure.
        ASSERT_EQ(errors.size(), 1u) << c.Log;
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // beginning of the line.
        EXPECT_EQ(errors[0].rfind("The saved game could not be continued and was set aside", 0), 0u)
            << errors[0];
        EXPECT_NE(errors[0].find(c.Reason), std::string::npos) << errors[0];
        // Kept for support: put back, it is the stored log again.
        ASSERT_TRUE(EncryptedPlayerPrefs::RestoreSetAside(Core::SavedGame::ActionsKey).Ok()) << c.Log;
        EXPECT_EQ(EncryptedPlayerPrefs::GetObjectOrEmpty<std::string>(Core::SavedGame::ActionsKey), c.Log);
        // The check above put the broken log back into the store, so it is removed again before
        // the next case or the end of the test.
        Core::SavedGame::ClearSavedState();
    }
}

}  // namespace
}  // namespace Maivor::UI::Testing

namespace Maivor::UI::Testing {
namespace {

TEST_F(LevelFlowTest, ThePreLevelScreenMakesTheGameAndShowsItsNewestRule) {
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    ASSERT_TRUE(StepUntilScreen(ScreenType::PreLevel));
    Core::Game* game = Core::Game::Current();
    ASSERT_NE(game, nullptr);
    // A new game starts with a single rule, so the newest one, at the back of the list, is also
    // the first.
    ASSERT_EQ(game->Rules.size(), 1u);
    auto& window = *Window(ScreenType::PreLevel);
    const Core::Rule& rule = *game->Rules.back();
    EXPECT_TRUE(Shows(window, rule.ToString()));
    EXPECT_TRUE(
        Shows(window, "Rule " + std::to_string(static_cast<int>(game->CurrentDifficulityRoundIndex))));
    EXPECT_TRUE(Shows(window, Denovra::Localization::Localization::GetSafe(rule.DepartmentNoticeKey)));
    EXPECT_EQ(Common::SoundController::CurrentState(), Common::SoundController::SoundState::GameMenu);
    // The character of the rule stands on the screen.
    auto* player = window.GetComponent<PreLevelAnimationPlayer>();
    ASSERT_NE(player, nullptr);
    // Not every rule has to carry an icon: the player must have an animation exactly when the rule
    // has one, and none otherwise.
    EXPECT_EQ(player->Animation() != nullptr, rule.PreLevelIcon != nullptr);

    // Shown again while the game runs, the screen keeps the game.
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    ASSERT_TRUE(StepUntilScreen(ScreenType::PreLevel));
    // The same pointer means that the running game was kept and no new one was put in its place.
    EXPECT_EQ(Core::Game::Current(), game);
}

}  // namespace
}  // namespace Maivor::UI::Testing

namespace Maivor::UI::Testing {
namespace {

TEST_F(LevelFlowTest, AHarderStageIsAnnouncedOnThePreLevelScreen) {
    Core::Game& game = StartGame();
    // The flag is set by hand, so no rounds have to be played to reach a harder stage; the screen
    // reads it when shown and answers with a popup.
    game.DifficultyIncreased = true;
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    ASSERT_TRUE(StepUntilPopup(PopupType::Ok));
    EXPECT_TRUE(
        Shows(*Window(PopupType::Ok), Denovra::Localization::Localization::Get("difficulity_increased")));
}

}  // namespace
}  // namespace Maivor::UI::Testing

namespace Maivor::UI::Testing {
namespace {

TEST_F(LevelFlowTest, TheCharacterSpeaksAfterItsDelayAndAgainEveryInterval) {
    Core::Game& game = StartGame();
    const Core::CardIcon* icon = game.Rules.back()->PreLevelIcon;
    // Without an icon that has sounds there would be nothing to hear, and the checks for silence
    // would pass without meaning anything.
    ASSERT_TRUE(icon != nullptr && !icon->CharacterSounds.empty());
    auto& effects = Common::SoundController::Instance()->EffectSource();
    const auto& config = Common::SoundController::Config();
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    ASSERT_TRUE(StepUntilShown(ScreenType::PreLevel));
    // Each moment is bracketed by a few frames. The first check falls two frames before the delay
    // and the next two frames after it.
    StepSeconds(config.CharacterSoundDelay - 2 * FrameTime);
    EXPECT_EQ(effects.OneShotsPlaying(), 0);
    StepSeconds(4 * FrameTime);
    EXPECT_EQ(effects.OneShotsPlaying(), 1);
    StepSeconds(static_cast<float>(ClipLength) + FrameTime);
    EXPECT_EQ(effects.OneShotsPlaying(), 0);
    // One clip and three frames have passed since the delay, so this step ends one frame short of
    // the delay plus one interval. The next four frames carry it three past, where the second
    // voice must be playing.
    StepSeconds(config.CharacterSoundRepeatInterval - static_cast<float>(ClipLength) - 4 * FrameTime);
    EXPECT_EQ(effects.OneShotsPlaying(), 0);
    StepSeconds(4 * FrameTime);
    EXPECT_EQ(effects.OneShotsPlaying(), 1);

    // Start: the forward sound, and the screen's hiding sound as the page turns; the voices end with the
    // screen.
    WaitForSeed();
    // A voice may have begun while the seed was awaited. Letting a full clip run out first makes
    // sure that the two sounds counted after the press both come from start.
    StepSeconds(static_cast<float>(ClipLength) + FrameTime);
    ASSERT_EQ(effects.OneShotsPlaying(), 0);
    ASSERT_TRUE(Press(PreLevelScreen::StartClickName));
    Step();
    EXPECT_EQ(effects.OneShotsPlaying(), 2);
    ASSERT_TRUE(StepUntilScreen(ScreenType::Game));
    // A whole interval and a second more is long enough for another voice to have fallen due, had
    // the repetition outlived the screen.
    StepSeconds(config.CharacterSoundRepeatInterval + 1);
    EXPECT_EQ(effects.OneShotsPlaying(), 0);
}

}  // namespace
}  // namespace Maivor::UI::Testing
