/*
 * Drives one round from the screen's side and builds the object tree it runs in. Update advances
 * the game, turns detector signals into acts, copies time and errors to the widgets, and starts
 * EndSequence once when the state is no longer Playing. Acts go through the static TryAct, which
 * works on the current game and reaches the widgets through _instance, set while the screen is
 * enabled. The _finished flag ties the parts together: it stops the clock, the buttons and the way
 * to the pause screen while the end sequence runs.
 */
#include "ui/screens/game_screen.h"

#include <algorithm>

#include "core/play/game.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/sdl/animator.h"
#include "engine/sdl/button.h"
#include "engine/sdl/image.h"
#include "engine/sdl/input.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "engine/sdl/widgets.h"
#include "framework/device/vibrator.h"
#include "framework/localization/localization.h"
#include "ui/common/sound_controller.h"
#include "ui/debug/debug_ui.h"
#include "ui/effects/crash_animation.h"
#include "ui/input/shake_detector.h"
#include "ui/input/sing_detector.h"
#include "ui/kit/art.h"
#include "ui/kit/kit.h"
#include "ui/kit/theme.h"
#include "ui/screen_manager.h"
#include "ui/widgets/cell_grid.h"
#include "ui/widgets/error_display.h"
#include "ui/widgets/progress_bar_game_timer.h"
#include "ui/widgets/rule_display.h"
#include "ui/widgets/text_timer.h"
#include "ui/widgets/ui_sprites.h"

namespace Maivor::UI {

using Common::MenuSoundType;
using Common::SoundController;
using Core::GameActResult;
using Core::GameState;
using Core::PlayerAction;

namespace {

// The screen's open values: the end-of-play pauses, the warning and the layout of a portrait phone. The
// canvas is 1080 units wide; a tall phone's extra height goes to the grid between the top and bottom groups.
constexpr GameScreen::Settings ScreenSettings{};
constexpr float SideMargin = 40;
constexpr float TopBarTop = 24;
constexpr float TopBarHeight = 180;
// Centred in the height of the top bar: 24 + (180 - 120) / 2 puts its top edge at 54.
constexpr float PauseButtonSize = 120;
constexpr float TimerWidth = 360;
constexpr float BulbSize = 64;
constexpr float BulbSpacing = 78;
constexpr float LivesWidth = 420;
constexpr float TimeBarTop = 216;
constexpr float TimeBarHeight = 18;
constexpr float RuleTop = 262;
constexpr float RuleHeight = 250;
// Each group starts below the one above: the top bar ends at 204, the time bar at 234 and the rule
// card at 262 + 250 = 512, which leaves 36 before the grid.
constexpr float GridTop = 548;
constexpr float GridBottom = 250;              // above the buttons
constexpr float GridBottomAlone = SideMargin;  // no buttons: the grid takes their room too
constexpr float ButtonWidth = 470;
constexpr float ButtonBottom = 70;
constexpr float ButtonIcon = 72;
constexpr float FlashLength = 0.35f;
constexpr float FlashAlpha = 0.28f;
// The flash after a correct act; a wrong one flashes in the theme's danger colour.
constexpr Engine::Color SuccessFlash = Engine::Color::Hex(0x3ddc84);

}  // namespace

void GameScreen::OnEnable() {
    // The flag is cleared on every enabling, so a screen shown again after an earlier end can
    // play.
    _finished = false;
    // A note already sounding when the screen opens counts as heard, so it does not become an act
    // on the first frame.
    _wasSinging = SingDetector::IsSinging();
    SoundController::SetState(SoundController::SoundState::GamePlaying);
    const Core::Game* game = Core::Game::Current();
    // One rule with an action other than Click is enough to show both buttons, even if no rule
    // needs the second. Without a game both stay hidden.
    const bool alternatives =
        game && std::any_of(game->Rules.begin(), game->Rules.end(),
                            [](const auto& rule) { return rule->Action != PlayerAction::Click; });
    if (_parts.SingButton) _parts.SingButton->SetActive(alternatives);
    if (_parts.ShakeButton) _parts.ShakeButton->SetActive(alternatives);
    if (_parts.Grid) {
        // The grid fills the screen's width between its top and this bottom margin (Place::Fill).
        auto& area = Engine::RectTransform::Of(_parts.Grid->GetObject());
        // On a stretched axis SizeDelta is the difference from the parent's height, so it is
        // negative. With the grid's top at 548 it becomes -798 with buttons and -588 without,
        // which gives the cells 210 more units.
        area.SizeDelta.Y = -(area.AnchoredPosition.Y +
                             (alternatives ? _parts.GridBottomWithButtons : _parts.GridBottomAlone));
    }
    _instance = this;
    Subscribe(Engine::InputState::Of(*this).OnApplicationPause(), [this](bool paused) {
        if (paused) LeaveForPause();
    });
}

void GameScreen::OnDisable() {
    // Clears the pointer only if it is still this screen's, so another game screen enabled in the
    // meantime keeps its own.
    if (_instance == this) _instance = nullptr;
}

// Time and detector acts need all of this: play not finished, this screen on top of the stack, and
// no popup over it.
bool GameScreen::CanPlay() const {
    const ScreenStackElement* current = ScreenManager::CurrentScreen();
    return !_finished && current && current->Screen == this && !ScreenManager::CurrentPopup();
}

void GameScreen::Update() {
    Core::Game* game = Core::Game::Current();
    if (!game || !CanPlay()) return;

    const float before = game->TimeRemaining;
    // Frozen time passes a zero step, but the game is still updated and the rest of the frame runs
    // as usual.
    game->Update(DebugUI::FreezeTime ? 0 : Engine::Clock::DeltaTime());
    const float now = game->TimeRemaining;
    // Comparing the time on both sides of the step sounds the warning on the crossing only: 5.01
    // to 4.99 plays it, 4.99 to 4.97 does not.
    if (before > _settings.WarningSoundTime && now <= _settings.WarningSoundTime)
        SoundController::PlayMenuSound(MenuSoundType::TimerWarning);

    if (game->State == GameState::Playing) {
        // A sung note is one act: the detector holds its flag for as long as the note lasts.
        const bool singing = SingDetector::IsSinging();
        if (singing && !_wasSinging) TryAct(PlayerAction::Sing, 0, 0);
        // Stored after the test, so the next frame can tell a new note from one still held.
        _wasSinging = singing;
        const double time = Engine::Clock::Time();
        // A shake that goes on acts again only after MinShakeSetTime. The stored time starts far
        // in the past, so the first shake passes at once.
        if (time - _shakeSetTime > MinShakeSetTime && ShakeDetector::IsShaking()) {
            TryAct(PlayerAction::Shake, 0, 0);
            _shakeSetTime = time;
        }
        for (TimerBase* timer : _parts.Timers) {
            timer->SetTime(game->TimeRemaining);
            timer->SetMaxTime(game->TotalRoundTime);
        }
    }
    // Outside the Playing branch, so the error that ends the round still reaches the lives display
    // in this last update.
    if (_parts.Lives) {
        _parts.Lives->SetMaxErrors(game->MaxErrors);
        _parts.Lives->SetErrors(game->RoundErrorsMade);
    }
    // Read after the clock step and the acts, so an end caused by either is caught in the same
    // frame. Setting _finished makes CanPlay false, which keeps the sequence from being started
    // twice.
    if (game->State != GameState::Playing) {
        _finished = true;
        (void)StartRoutine(EndSequence());
    }
}

GameActResult GameScreen::TryAct(PlayerAction action, int cardX, int cardY) {
    Core::Game* game = Core::Game::Current();
    if (!game) return GameActResult::NoAction;
    // The rule in force is noted before the act, because the act itself may move the game on to
    // another rule.
    const Core::Rule* before = game->State == GameState::Playing ? game->CurrentRule() : nullptr;
    const GameActResult result = game->TryAct(action, cardX, cardY);
    // The state is tested again, so an act that ends play does not announce a new rule.
    if (game->State == GameState::Playing && !Core::RuleEquals(before, game->CurrentRule())) {
        SoundController::PlayMenuSound(MenuSoundType::RuleChanged);
        if (_instance && _instance->_parts.Rule) _instance->_parts.Rule->ChangeRule();
    }
    // NoAction gives no feedback at all; any other result except Success gets the red flash and
    // the misclick vibration.
    if (result != GameActResult::NoAction) {
        Flash(result == GameActResult::Success);
        Denovra::Utility::Vibrator::Vibrate(result == GameActResult::Success
                                                ? Denovra::Utility::VibrationType::SuccessfulCardClick
                                                : Denovra::Utility::VibrationType::Misclick);
    }
    return result;
}

void GameScreen::Sing() {
    if (!_finished) TryAct(PlayerAction::Sing, 0, 0);
}

void GameScreen::Shake() {
    if (!_finished) TryAct(PlayerAction::Shake, 0, 0);
}

void GameScreen::Flash(bool success) {
    // Without an enabled screen there is nothing to flash, and the act itself still counts.
    if (!_instance || !_instance->_parts.FlashAnimator) return;
    _instance->_parts.FlashAnimator->SetTrigger(success ? "green" : "red");
}

void GameScreen::LeaveForPause() {
    // Shared by the pause button, the back key and the application going to the background. A
    // finished round is tested first, so the end sequence is not interrupted and TakeHidingPress
    // is not called for it.
    if (_finished || !TakeHidingPress()) return;
    ScreenManager::ShowScreen(ScreenType::Pause);
}

void GameScreen::PauseClick() {
    LeaveForPause();
}

void GameScreen::Back() {
    LeaveForPause();
}

std::string GameScreen::RuleText() {
    const Core::Game* game = Core::Game::Current();
    if (!game) return {};
    const int n = std::max(static_cast<int>(game->RuleIndex), 0);
    // Only the last rule in the list is spelled out. With three rules, index 2 returns that rule's
    // text, while index 0 returns the translated "follow_rule" followed by 1. A negative index
    // counts as 0.
    if (static_cast<int>(game->Rules.size()) == n + 1) {
        const Core::Rule* rule = game->CurrentRule();
        return rule ? rule->ToString() : std::string();
    }
    return Denovra::Localization::Localization::Get("follow_rule") + " " + std::to_string(n + 1);
}

Engine::Routine GameScreen::EndSequence() {
    const Core::Game* game = Core::Game::Current();
    // The state is copied before the first wait, and the game is not read after any wait. A
    // missing game counts as Playing, which matches no branch, so nothing happens.
    const GameState state = game ? game->State : GameState::Playing;
    if (state == GameState::LostByTime || state == GameState::LostByAction) {
        SoundController::PlayMenuSound(MenuSoundType::GameLost);
        if (game->CanWatchAd()) {
            co_await Seconds(_settings.PreSaveMeDelay);
            // The routine waits here for the player's answer; refusing leads to the same crash
            // effect and results as a loss with no offer.
            const bool accepted = co_await ScreenManager::ShowPopup(PopupType::AskSaveMe);
            if (accepted) {
                ScreenManager::ShowScreen(ScreenType::SaveMe);
                (void)StartRoutine(ClearFinishedLater());
            } else {
                ShowScreenWithCrush(ScreenType::Results);
            }
        } else {
            // CrushSequence adds its own PostSaveMeDelay, so with the default settings the effect
            // starts about 1.2 + 0.35 = 1.55 seconds after the loss.
            co_await Seconds(_settings.GameEndDelay);
            ShowScreenWithCrush(ScreenType::Results);
        }
    } else if (state == GameState::WonWholeGame) {
        co_await Seconds(_settings.GameEndDelay);
        ScreenManager::ShowScreen(ScreenType::Results);
        (void)ScreenManager::ShowPopup(PopupType::Ok, std::string("popup_win"));
    } else if (state == GameState::WonRound) {
        co_await Seconds(_settings.GameEndDelay);
        SoundController::PlayMenuSound(MenuSoundType::GameWon);
        ScreenManager::ShowScreen(ScreenType::PostLevel);
    }
}

Engine::Routine GameScreen::ClearFinishedLater() {
    co_await Seconds(SaveMeResumeDelay);
    // Clearing the flag does not restart the clock under the save-me screen, since CanPlay also
    // needs this screen to be the current one.
    _finished = false;
}

void GameScreen::ShowScreenWithCrush(ScreenType type) {
    // An inactive screen skips the routine and its effect and goes straight to the next screen.
    if (!IsActiveAndEnabled()) {
        ScreenManager::ShowScreen(type);
        return;
    }
    (void)StartRoutine(CrushSequence(type));
}

Engine::Routine GameScreen::CrushSequence(ScreenType type) {
    // Forgets an earlier effect first, because PlayHideAnimation and CrashRunning take a live
    // reference to mean that one is under way.
    _crushAnimation.Reset();
    if (_parts.CrushAnimationTemplate) {
        // A screen without a parent holds the effect itself.
        Engine::Object* parent = GetObject().Parent() ? GetObject().Parent() : &GetObject();
        _crushAnimation = parent->AddChild(_parts.CrushAnimationTemplate()).GetComponent<CrashAnimation>();
    }
    co_await Seconds(_settings.PostSaveMeDelay);
    // Looked up again after the wait; if the effect is gone, only the screen change remains.
    if (CrashAnimation* crash = _crushAnimation.Get()) {
        crash->GetObject().MoveToFront();
        // A failed effect is logged and dropped, so the player still reaches the next screen.
        try {
            co_await crash->Play();
        } catch (const std::exception& error) {
            Engine::Log::Warning(std::string("Crash effect skipped: ") + error.what());
        }
    }
    ScreenManager::ShowScreen(type);
}

Engine::Promise<void> GameScreen::PlayHideAnimation(bool& skipNextScreenAnimation) {
    // Without a live crash effect the usual hide animation runs.
    if (!_crushAnimation.Get()) return ScreenBase::PlayHideAnimation(skipNextScreenAnimation);
    // The crash effect covers the change: the next screen appears under the falling shards at once.
    SetIsBeingHidden(true);
    skipNextScreenAnimation = true;
    return Engine::Promise<void>::Resolved();
}

namespace {

// Keeps the rule card right above the cells. The grid centres its cells in the room down to the buttons;
// where the display is taller than the cells need, the card moves down by half the room they leave, so
// the rule and the cells stand together, centred between the time bar and the bottom.
class RuleOverCells final : public Engine::Component {
  public:
    RuleOverCells(Engine::Object& rule, const CellGrid& grid) : _rule(rule), _grid(grid) {}

  protected:
    // Recomputed every frame, so the card follows changes in the grid's size. With a room of 1000
    // and cells 700 high it moves down by 150, to 412. Cells taller than the room, or none yet,
    // leave it at RuleTop.
    void LateUpdate() override {
        const float room = Engine::RectTransform::Of(_grid.GetObject()).Size().Y;
        const float cells = _grid.CellsSize().Y;
        Engine::RectTransform::Of(_rule).AnchoredPosition.Y =
            RuleTop + (cells > 0 ? std::max(0.0f, (room - cells) / 2) : 0);
    }

  private:
    Engine::Object& _rule;
    const CellGrid& _grid;
};

// A pill button with an icon at its left and a localised label, at the bottom of the screen.
Engine::Object& AddActionButton(Engine::Object& parent, const Theme& theme, std::string key, float x,
                                const Engine::Sprite& icon) {
    auto& button = parent.AddChild(Button(theme, ButtonStyle::Secondary, std::move(key),
                                          Place::Bottom(ButtonBottom, ButtonWidth, theme.ButtonHeight, x)));
    // The same inset above and below centres the icon in the button's height.
    const float inset = (theme.ButtonHeight - ButtonIcon) / 2;
    button.AddChild(Picture(icon, Place::TopLeft(inset + theme.SmallGap, inset, ButtonIcon, ButtonIcon)));
    // The label starts exactly at the icon's right edge, so the text is laid out in the room
    // beside it and not under it.
    Engine::RectTransform::Of(TextOf(button).GetObject())
        .Stretch(inset + ButtonIcon + theme.SmallGap, 0, theme.Gap, 0);
    return button;
}

Engine::Animator& AddFlash(Engine::Object& root, const Theme& theme) {
    auto& flash = root.AddChild(Engine::MakeImage("Flash", {0, 0, 1080, 1920}, Engine::Color::Clear()));
    Engine::RectTransform::Of(flash).Stretch();
    auto& image = *flash.GetComponent<Engine::Image>();
    // The flash covers the whole screen, so it must let taps through to what lies below.
    image.SetRaycastTarget(false);
    auto& animator = flash.AddComponent<Engine::Animator>();
    // Makes the setter for one colour: the tween supplies only the alpha. The image is held by
    // reference and belongs to the same object as the animator.
    auto fade = [&image](Engine::Color color) {
        return [&image, color](float a) { image.SetTint(color.WithAlpha(a)); };
    };
    // A zero-length clip that leaves the overlay fully transparent.
    animator.AddState(Engine::AnimationClip("idle", 0).Tween(0, 0, 0, 0, fade(SuccessFlash)));
    animator.AddState(Engine::AnimationClip("green", FlashLength)
                          .Tween(0, FlashLength, FlashAlpha, 0, fade(SuccessFlash), Engine::Ease::OutQuad));
    // A wrong act starts stronger than a correct one: 0.28 * 1.3 = 0.364.
    animator.AddState(
        Engine::AnimationClip("red", FlashLength)
            .Tween(0, FlashLength, FlashAlpha * 1.3f, 0, fade(theme.Danger), Engine::Ease::OutQuad));
    // These names must match the strings GameScreen::Flash passes to SetTrigger.
    animator.AddTransition("green", "green");
    animator.AddTransition("red", "red");
    return animator;
}

}  // namespace

std::unique_ptr<Engine::Object> BuildGameScreen(const Theme& theme) {
    auto root = WindowRoot("Game");
    root->AddChild(Background(theme));
    GameScreen::Parts parts;

    // The top bar: pause at the left, the time in the middle, the lives at the right; the time bar below.
    auto& pause = root->AddChild(
        Picture(Art::Circle(), Place::TopLeft(SideMargin, TopBarTop + (TopBarHeight - PauseButtonSize) / 2,
                                              PauseButtonSize, PauseButtonSize)));
    pause.GetComponent<Engine::Image>()->SetTint(theme.Button(ButtonStyle::Secondary).Fill);
    // The circle itself has to receive the taps for the button added to it.
    pause.GetComponent<Engine::Image>()->SetRaycastTarget(true);
    pause.AddComponent<Engine::Button>();
    pause.AddChild(
        Picture(UiSprites::Pause(), Place::Center(PauseButtonSize * 0.5f, PauseButtonSize * 0.5f)));
    auto& timer = root->AddChild(BuildTextTimer(theme, Place::Top(TopBarTop, TimerWidth, TopBarHeight)));
    auto& lives = root->AddChild(BuildErrorDisplay(
        theme, Place::TopRight(SideMargin, TopBarTop, LivesWidth, TopBarHeight), BulbSize, BulbSpacing));
    auto& bar = root->AddChild(
        BuildProgressBarGameTimer(theme, Place::Top(TimeBarTop, 1080 - 2 * SideMargin, TimeBarHeight)));
    // Every timer found on either object gets the same threshold as the warning sound, so sight
    // and sound agree.
    for (Engine::Object* object : {&timer, &bar}) {
        std::vector<TimerBase*> found;
        object->GetComponents(found);
        for (TimerBase* t : found) {
            t->SetWarningTime(ScreenSettings.WarningSoundTime);
            parts.Timers.push_back(t);
        }
    }
    parts.Lives = lives.GetComponent<ErrorDisplay>();

    auto& rule = root->AddChild(BuildRuleDisplay(theme, Place::TopRow(RuleTop, RuleHeight, SideMargin)));
    parts.Rule = rule.GetComponent<RuleDisplay>();

    auto& grid = root->AddChild(BuildCellGrid(theme, nullptr));
    // Starts with the room above the buttons; OnEnable then adjusts the height to the rules of the
    // game.
    Place::Fill(SideMargin, GridTop, SideMargin, GridBottom).ApplyTo(Engine::RectTransform::Of(grid));
    parts.Grid = grid.GetComponent<CellGrid>();
    root->AddComponent<RuleOverCells>(rule, *parts.Grid);
    parts.GridBottomWithButtons = GridBottom;
    parts.GridBottomAlone = GridBottomAlone;

    // Each button's centre lies half a button and half a gap from the middle, which leaves exactly
    // theme.Gap between them.
    const float buttonOffset = (ButtonWidth + theme.Gap) / 2;
    auto& shake = AddActionButton(*root, theme, "game_shake", -buttonOffset, UiSprites::Shake());
    auto& sing = AddActionButton(*root, theme, "game_sing", buttonOffset, UiSprites::Sing());
    parts.ShakeButton = &shake;
    parts.SingButton = &sing;

    parts.FlashAnimator = &AddFlash(*root, theme);
    // The theme is captured by value, because the effect is built long after this function has
    // returned.
    parts.CrushAnimationTemplate = [theme] { return BuildCrashAnimation(theme); };

    // The detectors update before the screen in every frame, so it acts on this frame's shake.
    parts.Shake = &root->AddComponent<ShakeDetector>();
    parts.Sing = &root->AddComponent<SingDetector>();
    // The parts are moved into the screen here, so they must be complete by now and not be used
    // below.
    auto& screen = root->AddComponent<GameScreen>(std::move(parts), ScreenSettings);
    OnClick(pause, GameScreen::PauseHandler, [&screen] { screen.PauseClick(); });
    // Shake and Sing check only _finished, so taps during the hide animation are turned away here.
    OnClick(shake, GameScreen::ShakeHandler, [&screen] {
        if (!screen.IsBeingHidden()) screen.Shake();
    });
    OnClick(sing, GameScreen::SingHandler, [&screen] {
        if (!screen.IsBeingHidden()) screen.Sing();
    });
    return root;
}

}  // namespace Maivor::UI
