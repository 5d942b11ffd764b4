// The round cycle on the real screens: the pre-level screen starts the round, the game screen plays it,
// the post-level screen moves the game on; a loss leads to the offer to continue, the save-me screen and
// back into the same round, or to the crash effect and the results screen, which reports the game once.
#include <gtest/gtest.h>

#include <cmath>

#include "core/records/game_statistics.h"
#include "core/records/saved_game.h"
#include "engine/runtime/log.h"
#include "engine/runtime/ref.h"
#include "engine/sdl/text.h"
#include "framework/localization/localization.h"
#include "framework/utility/format.h"
#include "tests/ui/screens/level_flow_fixture.h"
#include "tests/ui/screens/window_reading.h"
#include "ui/effects/crash_animation.h"
#include "ui/page_flipper.h"
#include "ui/popups/ask_save_me_popup.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/post_level_screen.h"
#include "ui/screens/pre_level_screen.h"
#include "ui/screens/results_screen.h"
#include "ui/screens/save_me_screen.h"
#include "ui/widgets/error_display.h"
#include "ui/widgets/save_me_screen_rule.h"

namespace Maivor::UI::Testing {
namespace {

using Core::Game;
using Core::GameState;
using Denovra::Localization::Localization;

TEST_F(LevelFlowTest, AWonRoundGoesFromThePreLevelScreenThroughTheGameToThePostLevelScreen) {
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    ASSERT_TRUE(StepUntilScreen(ScreenType::PreLevel));
    // The screen made the game: one rule, shown with its number.
    Game* game = Game::Current();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->Rules.size(), 1u);
    auto& preLevel = *Window(ScreenType::PreLevel);
    EXPECT_TRUE(Shows(preLevel, game->Rules.back()->ToString()));
    EXPECT_TRUE(Shows(preLevel, "Rule 1"));
    EXPECT_EQ(Common::SoundController::CurrentState(), Common::SoundController::SoundState::GameMenu);

    WaitForSeed();
    // A double tap starts one round: one table dealt, one game screen shown (the seed is found, so the
    // first press deals at once).
    ASSERT_TRUE(Press(PreLevelScreen::StartClickName));
    const Core::Table* dealt = game->Table.get();
    ASSERT_NE(dealt, nullptr);
    Press(PreLevelScreen::StartClickName);
    ASSERT_TRUE(StepUntilScreen(ScreenType::Game));
    StepSeconds(1);
    EXPECT_EQ(game->Table.get(), dealt);
    EXPECT_EQ(ScreenManager::Instance()->ScreenStack().size(), 2u);  // pre-level, game

    const int roundIndex = game->RoundIndex;
    WinRound();
    ASSERT_TRUE(StepUntilScreen(ScreenType::PostLevel));
    // The post-level screen moved the game on to its next round and stored it.
    EXPECT_EQ(game->State, GameState::Playing);
    EXPECT_EQ(game->Table, nullptr);
    EXPECT_TRUE(Core::SavedGame::ProgressSaved());
    EXPECT_EQ(game->RoundIndex, roundIndex + 1);

    ASSERT_TRUE(Press(PostLevelScreen::NextStageClickName));
    Press(PostLevelScreen::NextStageClickName);
    ASSERT_TRUE(StepUntilScreen(ScreenType::PreLevel));
    EXPECT_EQ(game->Rules.size(), 2u);
    EXPECT_TRUE(Shows(*Window(ScreenType::PreLevel), "Rule 2"));
}

TEST_F(LevelFlowTest, ALossOffersToContinueAndTheContinuedRoundIsTheSameRound) {
    StartGame();
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    PlayToGameScreen();
    Game& game = *Game::Current();
    const Core::Table* table = game.Table.get();
    // A few seconds of play for the continuation to give back (the first round's clock starts at the first
    // act).
    ActRight();
    StepSeconds(2.5f);
    LoseRound();
    ASSERT_TRUE(game.CanWatchAd());
    ASSERT_TRUE(StepUntilPopup(PopupType::AskSaveMe));
    auto& popup = *Window(PopupType::AskSaveMe);
    // The round's lives, as many bulbs as the game screen showed and all of them lost, and the seconds
    // given back.
    auto* lives = Find<ErrorDisplay>(popup);
    ASSERT_NE(lives, nullptr);
    ASSERT_NE(GameScreen::Instance(), nullptr);
    const auto* gameLives = Find<ErrorDisplay>(GameScreen::Instance()->GetObject());
    ASSERT_NE(gameLives, nullptr);
    EXPECT_EQ(lives->MaxErrors(), game.MaxErrors);
    EXPECT_EQ(lives->MaxErrors(), gameLives->MaxErrors());
    EXPECT_EQ(lives->Errors(), game.RoundErrorsMade);
    const std::string timeAdd = Denovra::Utility::FormatComposite(
        AskSaveMePopup::TimeAddFormat, static_cast<float>(game.TotalRoundTime - game.TimeRemaining), "s");
    EXPECT_TRUE(Shows(popup, timeAdd)) << timeAdd;

    // A double tap answers once.
    ASSERT_TRUE(Press(AskSaveMePopup::SaveClickName));
    Press(AskSaveMePopup::SaveClickName);
    ASSERT_TRUE(StepUntilScreen(ScreenType::SaveMe));
    EXPECT_EQ(game.State, GameState::Playing);
    EXPECT_EQ(game.RoundErrorsMade, 0);
    EXPECT_FLOAT_EQ(game.TimeRemaining, game.TotalRoundTime);
    EXPECT_EQ(game.MaxErrors, game.Difficulty().MaxErrors + _config.SaveMeBonusTries);
    const auto& rows = Window(ScreenType::SaveMe)->GetComponent<SaveMeScreen>()->Rules();
    EXPECT_EQ(rows.size(), game.Rules.size());

    ASSERT_TRUE(Press(SaveMeScreen::CloseClickName));
    Press(SaveMeScreen::CloseClickName);
    ASSERT_TRUE(StepUntilScreen(ScreenType::Game));
    EXPECT_EQ(ScreenManager::Instance()->ScreenStack().size(), 2u);  // pre-level, game
    EXPECT_EQ(game.Table.get(), table);
    StepSeconds(1.2f);  // the game screen takes acts again a second after the save-me screen
    WinRound();
    EXPECT_TRUE(StepUntilScreen(ScreenType::PostLevel));
}

TEST_F(LevelFlowTest, ADeclinedOfferEndsInTheCrashAndTheResultsReportedOnce) {
    StartGame();
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    PlayToGameScreen();
    Game& game = *Game::Current();
    LoseRound();
    ASSERT_TRUE(StepUntilPopup(PopupType::AskSaveMe));
    // The back key declines.
    StepWithBackKey();
    ASSERT_NE(GameScreen::Instance(), nullptr);
    for (int frame = 0; frame < 100 && !GameScreen::Instance()->CrashRunning(); ++frame) Step();
    ASSERT_TRUE(GameScreen::Instance()->CrashRunning());
    Engine::ComponentRef<CrashAnimation> crash;
    const Engine::Object& canvas = *GameScreen::Instance()->GetObject().Parent();
    for (std::size_t i = 0; i < canvas.ChildCount(); ++i)
        if (auto* found = canvas.Child(i).GetComponent<CrashAnimation>())
            crash = Engine::ComponentRef<CrashAnimation>(found);
    ASSERT_TRUE(crash.Get());
    // The results come in under the pieces: from the first frame they are drawn in, the pieces or the page
    // that turns the old screen away are drawn over them, so the screen is never seen before it settles.
    const Engine::Object& overlay = ScreenManager::Instance()->Flipper()->GetObject();
    for (int frame = 0; frame < 100 && ScreenManager::CurrentScreen()->Type != ScreenType::Results; ++frame) {
        Step();
        const Engine::Object* results = Window(ScreenType::Results);
        if (!results || !results->ActiveInHierarchy() || !crash.Get()) continue;
        const bool piecesOver = crash->GetObject().SiblingIndex() > results->SiblingIndex();
        const bool pageOver = overlay.ActiveInHierarchy() &&
                              ScreenManager::Instance()->Flipper()->Captured() &&
                              overlay.SiblingIndex() > results->SiblingIndex();
        EXPECT_TRUE(piecesOver || pageOver) << "frame " << frame;
    }
    ASSERT_TRUE(StepUntilScreen(ScreenType::Results, 10));
    EXPECT_TRUE(game.IsOver());

    const auto* last = Core::GameStatistics::GetLastGame();
    ASSERT_NE(last, nullptr);
    const Core::Card& card = *game.LastClickedCard;
    EXPECT_EQ(last->LooseReasonKey,
              "lose_" + card.Icon->Name + "_" + Core::Rule::GetLoseActionName(game.RuleLoseTextKey()));
    EXPECT_EQ(StoredCalls("SetMyScore"), 1);
    auto& results = *Window(ScreenType::Results);
    EXPECT_TRUE(Shows(results, std::to_string(static_cast<int>(game.Score))));
    EXPECT_TRUE(Shows(results, Localization::Get(last->LooseReasonKey)));

    // Play again starts a new game. The crash pieces still fall over the results; they go with the
    // results screen when the player leaves it at once, and are not carried over the next screen.
    ASSERT_TRUE(crash.Get());
    ASSERT_TRUE(Press(ResultsScreen::PlayAgainClickName));
    for (int frame = 0; frame < 100 && !ScreenManager::IsChangingScreen(); ++frame) Step();
    Step();
    EXPECT_FALSE(crash.Get());
    ASSERT_TRUE(StepUntilScreen(ScreenType::PreLevel));
    ASSERT_NE(Game::Current(), nullptr);
    EXPECT_NE(Game::Current(), &game);
}

}  // namespace
}  // namespace Maivor::UI::Testing
