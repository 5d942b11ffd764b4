// The game screen on a small game built in code: taps, shakes, notes and the buttons become acts, the
// cells follow the table, the clock runs only while the screen is current without a popup, the timer
// warning sounds on crossing, and the end of play leads to the next screen.
#include "ui/screens/game_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numbers>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/rules/icon_action_animation_map.h"
#include "engine/runtime/log.h"
#include "engine/sdl/animator.h"
#include "engine/sdl/audio/audio_clip.h"
#include "engine/sdl/audio/audio_format.h"
#include "engine/sdl/audio/audio_source.h"
#include "engine/sdl/button.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "tests/support/game_fixture.h"
#include "tests/support/prefs_folder.h"
#include "tests/support/ui_fixture.h"
#include "tests/ui/screens/screen_flow.h"
#include "ui/common/sound_controller.h"
#include "ui/input/shake_detector.h"
#include "ui/input/sing_detector.h"
#include "ui/kit/theme.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/screen_manager.h"
#include "ui/widgets/cell.h"
#include "ui/widgets/cell_grid.h"
#include "ui/widgets/error_display.h"
#include "ui/widgets/rule_display.h"

namespace {

using namespace Maivor;
using namespace Maivor::UI;
using Core::GameState;
using Core::PlayerAction;

// A game that counts the acts handed to it.
class CountingGame : public Core::Game {
  public:
    int Acts = 0;
    Core::GameActResult TryAct(PlayerAction action, int x, int y) override {
        // Counted before the base class judges the act, so wrong acts and acts that change nothing
        // count too. An unchanged count therefore means that the screen did not pass the input on.
        ++Acts;
        return Core::Game::TryAct(action, x, y);
    }
};

// Reads from the source tree, so the tests run on the shipped sound settings. A file that cannot
// be opened makes parse throw instead of giving an empty config.
nlohmann::json ReadSoundAsset(const char* file) {
    std::ifstream in(std::string(MAIVOR_SOURCE_DIR) + "/assets/sounds/" + file);
    return nlohmann::json::parse(in);
}

// Holds one counting game, a silent sound output and a screen manager on a canvas. Tests change
// the game directly or through input, then run frames until the screen has followed. ShowGame
// fills screen, root and sing, so helpers that use them need a shown game first.
class GameScreenTest : public UiTesting::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        UseLanguages({{{"follow_rule", "Follow rule", "Следуй правилу"}},
                      {{"yes", "Yes", "Да"}},
                      {{"no", "No", "Нет"}}});
        animations.Name = "RemovalAnimations";
        animations.AnimationDuration = 1.2f;
        animations.ActionAnimationMap = {{"a", "remove_tap"}, {"b", "remove_catch"}};
        // The grid class keeps the address of this fixture's field, which is why TearDown has to
        // clear it.
        CellGrid::SetDefaultActionAnimationMap(&animations);
        // Both configs are fields, not locals, because the sound controller is given their
        // addresses. They are filled before it is built.
        soundConfig = ReadSoundAsset("sound_config.json");
        mixer = ReadSoundAsset("audio_mixer.json");
        auto output = Common::SoundOutput::Silent();
        // A tenth of a second at a constant level of 0.2 stands for the warning sound. It has to
        // join the clips here, as the output is moved into the controller next.
        std::vector<float> beep(Engine::AudioFormat::SampleRate / 10, 0.2f);
        output->Clips().Add(
            std::make_unique<Engine::AudioClip>(Engine::AudioClip::FromMono("timer_warning", beep)));
        sound = &scene->Add(Engine::Object::Create("Sound"))
                     .AddComponent<Common::SoundController>(std::move(output), &soundConfig, &mixer);
        canvas = &AddCanvas();
        canvas->AddComponent<ScreenManager>(*canvas, UiTesting::GameFlowConfig(theme));
        // The fixture keeps a plain pointer to the game. A test that creates another game must
        // assign this field again, or the helpers go on using the old one.
        game = &Core::Game::Create<CountingGame>(world.Config.InitialRounds, world.Config);
        Frame();
    }
    void TearDown() override {
        // The map is a member of this fixture, so the static pointer to it is dropped before the
        // member is destroyed.
        CellGrid::SetDefaultActionAnimationMap(nullptr);
        UiFixture::TearDown();
    }

    // Frames until `holds` (at most `seconds`); whether it came.
    template <typename Predicate>
    bool RunUntil(Predicate holds, float seconds = 5) {
        // Seconds are counted in frame times, not by the wall clock. The condition is tested
        // before each frame, so one that already holds runs no frame.
        for (float t = 0; t < seconds; t += FrameTime) {
            if (holds()) return true;
            Frame();
        }
        // The loop ends after a frame, so the state that last frame left is tested once more.
        return holds();
    }
    static bool IsCurrent(ScreenType type) {
        const ScreenStackElement* current = ScreenManager::CurrentScreen();
        // The type alone is not enough: while a page flip is running, the screen does not yet
        // count as reached.
        return current && current->Type == type && !ScreenManager::IsChangingScreen();
    }
    bool Reach(ScreenType type) {
        return RunUntil([type] { return IsCurrent(type); });
    }

    // Shows the game screen through the manager, as the pre-level screen does.
    GameScreen& ShowGame() {
        ScreenManager::ShowScreen(ScreenType::Game);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this method must
        // return a reference.
        EXPECT_TRUE(Reach(ScreenType::Game));
        // Looked up anew on each showing, so the three pointers match the window the manager holds
        // now.
        screen = ScreenManager::Instance()->ExistingWindow(ScreenType::Game)->GetComponent<GameScreen>();
        root = &screen->GetObject();
        sing = screen->Singer();
        return *screen;
    }
    // Starts the next round and shows it.
    GameScreen& Show(int spare = 0) {
        // The round starts before the screen is shown, so the screen opens on the new table and
        // rule.
        Core::GameTesting::StartRound(*game, spare);
        return ShowGame();
    }
    // Wins the round on display; the screen moves on to the post-level screen.
    void WinShownRound() {
        // Wins through the game itself without taps. The screen has to notice the end during the
        // frames Reach runs, so it must be on display.
        Core::GameTesting::WinRound(*game);
        EXPECT_TRUE(Reach(ScreenType::PostLevel));
    }
    // Wins rounds until the newest rule of the stage asks for `action`, and shows that round.
    GameScreen& ShowRoundOf(PlayerAction action) {
        // A round that asks for another act is won, which opens the way to the next one. For a
        // shake, the tap round at the start of a new game is won first. Five rounds are the limit,
        // so a missing rule fails the test instead of looping on.
        for (int round = 0; round < 5; ++round) {
            GameScreen& shown = Show();
            if (game->CurrentRule()->Action == action) return shown;
            WinShownRound();
        }
        ADD_FAILURE() << "no round asks for the act";
        return *screen;
    }
    // Answers the popup on display through its buttons.
    void Answer(bool yes) {
        // Runs frames until the popup is up, so a caller need not wait for it. A failed ASSERT
        // leaves this helper but not the test that called it.
        ASSERT_TRUE(RunUntil([] { return ScreenManager::CurrentPopup() != nullptr; }));
        ASSERT_TRUE(Engine::Button::Press(*ScreenManager::CurrentPopup()->Popup,
                                          yes ? YesNoPopup::YesHandler : YesNoPopup::NoHandler));
    }

    Cell& CellOf(std::pair<int, int> position) {
        // Grid and table share the same coordinates. The position must lie inside the grid, as the
        // pointer is dereferenced unchecked.
        return *screen->Grid()->CellAt(position.first, position.second);
    }
    Engine::Vector2 CentreOf(const Cell& cell) {
        return Engine::RectTransform::Of(cell.GetObject()).WorldRect().Center();
    }
    void FrameShaking(Engine::Vector3 g) {
        // The reading is set inside the frame's input step. The tests pass {0, 0, -1} for a phone
        // at rest and an x of 3 or -3 for a jolt.
        Frame([&] { Input().SetAccelerationOverride(g); });
    }

    // Declared first and so destroyed last among these fields: the folder outlasts the rest of
    // them.
    StorageTesting::PrefsFolder prefs;
    Theme theme;
    Core::GameTesting::GameWorld world;
    Core::IconActionAnimationMap animations;
    nlohmann::json soundConfig, mixer;
    Common::SoundController* sound = nullptr;
    SingDetector* sing = nullptr;
    CountingGame* game = nullptr;
    Engine::Object* canvas = nullptr;
    Engine::Object* root = nullptr;
    GameScreen* screen = nullptr;
};

TEST_F(GameScreenTest, ATapOnACellActsOnTheGameAndTheCellFollowsTheRemoval) {
    Show();
    const auto red = Core::GameTesting::NamedBy(*game->Table, world.TapRed);
    // Two are asked for so that a card of the rule is still on the table after the tap.
    ASSERT_GE(red.size(), 2u);
    Cell& cell = CellOf(red[0]);
    ASSERT_NE(cell.GetCard(), nullptr);
    Tap(CentreOf(cell));
    EXPECT_EQ(game->Acts, 1);
    EXPECT_EQ(game->RoundCorrectActions, 1);
    EXPECT_EQ((*game->Table)(red[0].first, red[0].second), nullptr);
    // The cell lets go of its card at once, while the removal is still playing. Both states hold
    // together.
    EXPECT_EQ(cell.GetCard(), nullptr);
    EXPECT_TRUE(cell.IsPlayingRemoval());
    EXPECT_EQ(screen->GetObject().ChildCount() > 0, true);
    // 1.2 seconds of animation and half a second to spare.
    Run(animations.AnimationDuration + 0.5f);
    EXPECT_LT(cell.Opacity(), 0.1f);  // hidden once the removal animation has played
    EXPECT_FALSE(cell.IsActive());

    // The emptied cell takes no more taps.
    Tap(CentreOf(cell));
    // The counter rises on any call, so a count still at one shows that the tap did not get as far
    // as the game.
    EXPECT_EQ(game->Acts, 1);
    // The removal state outlives the visible animation: the cell is hidden after 1.7 seconds, but
    // the state is expected to be over only after this further wait.
    Run(3.5f);
    EXPECT_FALSE(cell.IsPlayingRemoval());
}

TEST_F(GameScreenTest, AWrongTapBurnsALifeAndFlashesRedANoActionFlashesNothing) {
    Show(2);
    const auto wrong = Core::GameTesting::CellsOfNoRule(*game);
    ASSERT_FALSE(wrong.empty());
    // The flash is taken as the last child of the screen's root. A child added after it would
    // break this lookup.
    Engine::Animator& flash = *root->Child(root->ChildCount() - 1).GetComponent<Engine::Animator>();
    EXPECT_EQ(GameScreen::TryAct(PlayerAction::Click, wrong[0].first, wrong[0].second),
              Core::GameActResult::Fail);
    Frame();
    EXPECT_EQ(flash.CurrentState(), "red");
    ErrorDisplay& lives = *screen->Lives();
    ASSERT_EQ(lives.MaxErrors(), game->MaxErrors);
    EXPECT_EQ(lives.Errors(), 1);
    // Lives burn from the far end: with three bulbs, the first error burns bulb 2 and bulb 0 stays
    // full.
    EXPECT_EQ(lives.BulbState(static_cast<std::size_t>(lives.MaxErrors() - 1)), "burn");
    EXPECT_EQ(lives.BulbState(0), "full");

    // Long enough for the red flash to finish, which the check after the shake relies on.
    Run(1);
    // A shake while the rule asks for taps changes nothing: no flash.
    EXPECT_EQ(GameScreen::TryAct(PlayerAction::Shake, 0, 0), Core::GameActResult::NoAction);
    Frame();
    EXPECT_EQ(flash.CurrentState(), "red");
    // The animator stays in its last state, so "red" alone proves nothing. A new flash would have
    // started it again, and it would not be finished.
    EXPECT_TRUE(flash.IsFinished());
}

TEST_F(GameScreenTest, TheTimerWarningSoundsOnCrossingNotWhileBelowAndAgainAfterMoreTime) {
    Show();
    // The first round's clock starts with the first act.
    const auto red = Core::GameTesting::NamedBy(*game->Table, world.TapRed);
    GameScreen::TryAct(PlayerAction::Click, red[0].first, red[0].second);
    const float warning = screen->GetSettings().WarningSoundTime;
    Engine::AudioSource& effects = sound->EffectSource();
    int warnings = 0;
    int playing = 0;
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += FrameTime) {
            Frame();
            // A rise in the number of sounds playing counts as one warning. A sound that ends
            // lowers the number and is not counted, but it makes room for the next rise.
            if (effects.OneShotsPlaying() > playing) ++warnings;
            playing = effects.OneShotsPlaying();
        }
    };
    // Half a second above the threshold: 0.4 seconds later the clock is still 0.1 above it, and
    // the next run of 0.5 takes it across.
    game->TimeRemaining = warning + 0.5f;
    run(0.4f);
    EXPECT_EQ(warnings, 0);
    run(0.5f);
    EXPECT_EQ(warnings, 1);
    run(1);
    EXPECT_EQ(warnings, 1);                // below it: no more
    game->TimeRemaining = warning + 0.3f;  // a continuation gave time back
    run(0.5f);
    EXPECT_EQ(warnings, 2);
}

TEST_F(GameScreenTest, ShakesWithinAQuarterSecondMakeOneActTheButtonsBypassTheLimit) {
    ShowRoundOf(PlayerAction::Shake);
    for (int i = 0; i < 30; ++i) FrameShaking({0, 0, -1});
    // Acts made on the way to this round may have been counted, so the checks compare with this
    // value and not with zero.
    const int before = game->Acts;
    FrameShaking({3, 0, -1});
    FrameShaking({-3, 0, -1});
    FrameShaking({3, 0, -1});
    EXPECT_EQ(game->Acts, before + 1);
    EXPECT_EQ(game->RoundCorrectActions, 1);
    // Rest frames let the quarter second run out, so that the next jolt is an act of its own.
    for (int i = 0; i < 10; ++i) FrameShaking({0, 0, -1});
    FrameShaking({3, 0, -1});  // a later shake acts again
    EXPECT_EQ(game->Acts, before + 2);

    ASSERT_TRUE(Engine::Button::Press(*root, "GameScreen.Shake"));
    // Pressed twice with no frame between, and both count: two shakes and two presses make four
    // acts.
    ASSERT_TRUE(Engine::Button::Press(*root, "GameScreen.Shake"));
    EXPECT_EQ(game->Acts, before + 4);
}

TEST_F(GameScreenTest, ASungNoteIsOneActAndTheButtonsShowForRulesThatAreNotTaps) {
    ShowRoundOf(PlayerAction::Shake);
    EXPECT_TRUE(Engine::Button::Find(*root, GameScreen::SingHandler));
    // The round asks for shakes, not notes. That does not matter here, since an act is counted
    // whatever the rule says of it.
    const int before = game->Acts;
    // A second of a held note, fed a frame's worth at a time.
    std::vector<float> note(16000);
    for (std::size_t i = 0; i < note.size(); ++i)
        note[i] =
            0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 220 * static_cast<double>(i) / 16000));
    // Each step is 16000 / 30 = 533 samples, so 30 full pieces cover 15990 and a 31st brings the
    // last 10. The min keeps that piece inside the note. Step and piece match as long as the
    // detector's rate is 16000.
    for (std::size_t fed = 0; fed < note.size(); fed += 16000 / 30) {
        sing->Feed(std::span(note).subspan(
            fed,
            std::min<std::size_t>(static_cast<std::size_t>(sing->SampleRate()) / 30, note.size() - fed)));
        Frame();
    }
    // The note spans about thirty frames and must still give a single act.
    EXPECT_EQ(game->Acts, before + 1);

    // A new game's first round has only a tap rule: no buttons.
    game = &Core::Game::Create<CountingGame>(world.Config.InitialRounds, world.Config);
    Show();
    // Find is expected to give nothing for a hidden button, so this checks what a player can
    // press.
    EXPECT_FALSE(Engine::Button::Find(*root, GameScreen::SingHandler));
    EXPECT_FALSE(Engine::Button::Find(*root, GameScreen::ShakeHandler));
}

TEST_F(GameScreenTest, HiddenActionButtonsGiveTheirRoomToTheGrid) {
    // The grid's area (its rectangle; the cells are centred in it) against the buttons' top edge.
    auto gridBottom = [this] {
        return Engine::RectTransform::Of(screen->Grid()->GetObject()).WorldRect().Bottom();
    };
    ShowRoundOf(PlayerAction::Shake);
    Frame();
    // Copied while the buttons are visible. The same rectangle is the yardstick later, when they
    // are hidden.
    const Engine::Rect button = Engine::RectTransform::Of(*screen->ShakeButton()).WorldRect();
    ASSERT_TRUE(screen->ShakeButton()->ActiveInHierarchy());
    // Y grows downwards, so a bottom edge at or above the button's top has the smaller value.
    EXPECT_LE(gridBottom(), button.Y);

    // A new game's first round has only a tap rule: the buttons are hidden and the grid reaches past
    // their top edge towards the bottom of the screen.
    game = &Core::Game::Create<CountingGame>(world.Config.InitialRounds, world.Config);
    Show();
    Frame();
    ASSERT_FALSE(screen->ShakeButton()->ActiveInHierarchy());
    EXPECT_GT(gridBottom(), button.Bottom());
}

TEST_F(GameScreenTest, APopupOrAnotherScreenStopsTheClockAndTheActs) {
    ShowRoundOf(PlayerAction::Shake);
    for (int i = 0; i < 30; ++i) FrameShaking({0, 0, -1});
    const int acts = game->Acts;
    const float time = game->TimeRemaining;
    (void)ScreenManager::ShowPopup(PopupType::Ok, std::string("popup_win"));
    Frame();
    const float shown = game->TimeRemaining;
    // The clock may still run for up to two frames before the popup stops it.
    EXPECT_NEAR(shown, time, 2 * FrameTime);
    Run(1);
    FrameShaking({3, 0, -1});
    // The phone is at rest again before the popup closes, so the jolt cannot turn into an act
    // afterwards. The count at the end of the test would show it.
    for (int i = 0; i < 30; ++i) FrameShaking({0, 0, -1});
    // Compared exactly, not within a tolerance: the clock must stand still, not just run slowly.
    EXPECT_EQ(static_cast<float>(game->TimeRemaining), shown);
    Answer(true);
    ASSERT_TRUE(RunUntil([] { return ScreenManager::CurrentPopup() == nullptr; }));

    ASSERT_TRUE(Engine::Button::Press(*root, GameScreen::PauseHandler));
    ASSERT_TRUE(Reach(ScreenType::Pause));
    const float paused = game->TimeRemaining;
    Run(1);
    EXPECT_EQ(static_cast<float>(game->TimeRemaining), paused);
    ShowGame();
    // Read after ShowGame has waited for the flip to end, so the second measured next lies wholly
    // in play.
    const float back = game->TimeRemaining;
    Run(1);
    EXPECT_NEAR(game->TimeRemaining, back - 1, 2 * FrameTime);
    EXPECT_EQ(game->Acts, acts);
}

TEST_F(GameScreenTest, PauseTwiceInAFrameOrDuringTheFlipPausesOnceAndPausesAgainAfterTheReturn) {
    struct Case {
        const char* Name;
        bool BackKey;   // the second press is the back key (else the button again)
        bool Flipping;  // pressed while the page flip that showed the round is still up
    };
    const Case cases[] = {
        {"a double tap", false, false},
        {"the button and the back key in one frame", true, false},
        {"a double tap during the flip", false, true},
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Flipping) {
            // Shows the round again to get a flip that is still running. The stack is measured
            // after this, so the call itself does not upset the count.
            ScreenManager::ShowScreen(ScreenType::Game);
            Frame();
            ASSERT_TRUE(ScreenManager::IsChangingScreen());
        }
        const std::size_t shown = ScreenManager::Instance()->ScreenStack().size();
        ASSERT_TRUE(Engine::Button::Press(*root, GameScreen::PauseHandler));
        // Lets a frame pass, so that the second press comes while the first one's change is
        // waiting for the flip.
        if (c.Flipping) Frame();
        if (c.BackKey)
            Frame([this] { Input().PressBackKey(); });
        else
            Engine::Button::Press(*root, GameScreen::PauseHandler);
        ASSERT_TRUE(Reach(ScreenType::Pause));
        // Gives a second pause, had one been queued, the time to show up on the stack.
        Run(1);
        EXPECT_EQ(ScreenManager::Instance()->ScreenStack().size(), shown + 1);
        // Back on the round for the next case, whose first press must pause again.
        ShowGame();
    }
}

TEST_F(GameScreenTest, BackFromPauseKeepsTheCellsANewRoundRedealsThem) {
    Show();
    // The cell's address serves as its identity: the same pointer after the pause means the grid
    // was not rebuilt.
    Cell* first = screen->Grid()->CellAt(0, 0);
    const Core::Table* table = game->Table.get();
    ASSERT_TRUE(Engine::Button::Press(*root, GameScreen::PauseHandler));
    ASSERT_TRUE(Reach(ScreenType::Pause));
    ShowGame();
    EXPECT_EQ(screen->Grid()->CellAt(0, 0), first);
    EXPECT_EQ(screen->Grid()->SubscribedTable(), table);

    WinShownRound();
    Show();
    EXPECT_EQ(screen->Grid()->SubscribedTable(), game->Table.get());
    EXPECT_EQ(screen->Grid()->Width(), game->Table->Width());
    // Every position shows the new table's card, and no removal of the last round lingers on a cell.
    for (int x = 0; x < game->Table->Width(); ++x)
        for (int y = 0; y < game->Table->Height(); ++y) {
            const Cell* cell = screen->Grid()->CellAt(x, y);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->GetCard(), (*game->Table)(x, y)) << x << "," << y;
            EXPECT_EQ(cell->X, x);
            EXPECT_EQ(cell->Y, y);
            EXPECT_FALSE(cell->IsPlayingRemoval()) << x << "," << y;
        }
    // The new table's events reach the new cells.
    const auto named = Core::GameTesting::NamedBy(*game->Table, *game->CurrentRule());
    ASSERT_FALSE(named.empty());
    GameScreen::TryAct(PlayerAction::Click, named[0].first, named[0].second);
    // The act went to the game and not to the cell, so a removal here shows that the grid listens
    // to the new table.
    EXPECT_TRUE(CellOf(named[0]).IsPlayingRemoval());
}

TEST_F(GameScreenTest, TheRuleLineNamesAnEarlierRuleByItsNumber) {
    for (int round = 0; round < 2; ++round) {
        Core::GameTesting::StartRound(*game);
        Core::GameTesting::WinRound(*game);
    }
    Core::GameTesting::StartRound(*game);
    // Each round started adds a rule, so the third start leaves three, and the newest is the
    // current one.
    ASSERT_EQ(game->Rules.size(), 3u);
    EXPECT_EQ(GameScreen::RuleText(), game->CurrentRule()->ToString());
    game->RuleIndex = 0;
    // The newest rule is written out in full, an earlier one by its number counted from one: index
    // 0 gives 1.
    EXPECT_EQ(GameScreen::RuleText(), "Follow rule 1");
}

TEST_F(GameScreenTest, AnActThatChangesTheRuleAnimatesTheRuleLine) {
    ShowRoundOf(PlayerAction::Shake);
    // Lets the rule line finish its opening animation, so the text read next is at rest.
    Run(1);
    const Engine::Text* line = nullptr;
    for (std::size_t i = 0; i < root->ChildCount() && !line; ++i)
        if (const auto* display = root->Child(i).GetComponent<RuleDisplay>()) line = display->Line();
    ASSERT_NE(line, nullptr);
    const std::string before = line->Content();
    GameScreen::TryAct(PlayerAction::Shake, 0, 0);
    // The shake must not end the round, or the line would have no next rule to turn to.
    ASSERT_EQ(game->State, GameState::Playing);
    EXPECT_EQ(line->Content(), before);  // the old text fades out first
    Run(1);
    EXPECT_EQ(line->Content(), GameScreen::RuleText());
    EXPECT_NE(line->Content(), before);
}

TEST_F(GameScreenTest, AWonRoundLeadsToThePostLevelScreenADeclinedContinuationToTheCrashAndResults) {
    Show();
    Core::GameTesting::WinRound(*game);
    Frame();
    EXPECT_TRUE(screen->Finished());
    // Stops 0.2 seconds short of the delay, to show that the won round stays on display until
    // then.
    Run(screen->GetSettings().GameEndDelay - 0.2f);
    EXPECT_TRUE(IsCurrent(ScreenType::Game));
    EXPECT_TRUE(Reach(ScreenType::PostLevel));

    Show();
    // Less than a frame is left, so the next frame loses the round by time.
    game->TimeRemaining = 0.01f;
    Frame();
    ASSERT_EQ(game->State, GameState::LostByTime);
    // A continuation must be on offer, or there would be no popup to decline.
    ASSERT_TRUE(game->CanWatchAd());
    Answer(false);  // the player lets the game end
    Frame();
    EXPECT_TRUE(screen->CrashRunning());
    EXPECT_TRUE(IsCurrent(ScreenType::Game));  // the shards show the game first
    EXPECT_TRUE(Reach(ScreenType::Results));
    // The crash outlasts the screen change and goes on over the results until its lifetime ends.
    EXPECT_TRUE(screen->CrashRunning());
    Run(CrashAnimation::DefaultLifetime + 0.2f);
    EXPECT_FALSE(screen->CrashRunning());
}

TEST_F(GameScreenTest, AnAcceptedContinuationShowsTheSaveMeScreen) {
    Show();
    // The first round's clock waits for an act. Winning that round first gives a round whose clock
    // runs by itself.
    WinShownRound();
    Show();
    game->TimeRemaining = 0.01f;
    // No frame is run here first: Answer runs them, and in them the time runs out and the popup
    // appears.
    Answer(true);
    EXPECT_TRUE(Reach(ScreenType::SaveMe));
    EXPECT_FALSE(screen->CrashRunning());
}

TEST_F(GameScreenTest, TheLastRoundOfTheGameLeadsToTheResultsAndTheWinMessage) {
    // The config is cut to one difficulty before the new game is made from it, so that the game
    // can be won within a few rounds.
    world.Config.Difficulities.resize(1);
    game = &Core::Game::Create<CountingGame>(world.Config.InitialRounds, world.Config);
    for (int round = 0; round < 3; ++round) {
        Show();
        Core::GameTesting::WinRound(*game);
        // Checked before the wait below, because the last round leads to the results and not to
        // the post-level screen.
        if (game->State == GameState::WonWholeGame) break;
        ASSERT_TRUE(Reach(ScreenType::PostLevel));
    }
    ASSERT_EQ(game->State, GameState::WonWholeGame);
    EXPECT_TRUE(Reach(ScreenType::Results));
    // The message comes up after the results are reached, so it needs a wait of its own.
    ASSERT_TRUE(RunUntil([] { return ScreenManager::CurrentPopup() != nullptr; }));
    EXPECT_EQ(ScreenManager::CurrentPopup()->Type, PopupType::Ok);
}

}  // namespace
