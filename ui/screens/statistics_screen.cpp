/*
 * Shows the stored game records in one content area whose panels are swapped behind a fade. A
 * toggle press, the first view after enabling and a reset all end in SetState, which starts the
 * fade out, picks the new state and starts a delayed routine that fills the panels and triggers
 * the matching fade in. A single routine handle, _viewChange, holds whichever change is waiting,
 * so a newer request replaces an older one. The builder creates the toggles, panels and animator
 * first, since the screen component receives pointers to them, and attaches the handlers last.
 */
#include "ui/screens/statistics_screen.h"

#include <iterator>
#include <string>

#include "core/records/game_statistics.h"
#include "engine/runtime/log.h"
#include "engine/runtime/object.h"
#include "engine/sdl/animator.h"
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "engine/sdl/toggle.h"
#include "framework/network/server_controller.h"
#include "framework/social/client_profile.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/kit/rounded_box.h"
#include "ui/kit/same_text_size.h"
#include "ui/screen_manager.h"
#include "ui/widgets/stats_screen_game_info.h"
#include "ui/widgets/stats_screen_level_info.h"

namespace Maivor::UI {

using Core::GameStatistics;

namespace {

// The wait before the first view is requested. The request then waits DataUpdateDelay as well, so
// the content starts to appear about 0.6 seconds after the screen is enabled.
constexpr float InitialContentDelay = 0.3f;
// Must stay longer than HideDuration: the fade out takes 0.2 seconds and the panels are refilled
// at 0.3, when the old figures can no longer be seen. A shorter delay would change the numbers in
// plain view.
constexpr float DataUpdateDelay = 0.3f;
// The content's fades.
constexpr float ShowDuration = 0.25f;
constexpr float HideDuration = 0.2f;

// Layout, from the top of the safe area: the title, the view toggles, the content; the buttons at the
// bottom.
constexpr float TitleTop = 130;
constexpr float TitleHeight = 130;
constexpr float TogglesTop = 300;
constexpr float TogglesHeight = 120;
// The row of toggles spans wider than the content below it, so three labels of a longer translation
// keep a large size.
constexpr float TogglesMargin = 36;
constexpr float ToggleInset = 8;
// A toggle's label keeps clear of its pill's round ends (a longer translation shrinks instead).
constexpr float ToggleLabelInset = 24;
// The toggles end at 300 + 120 = 420, which leaves 60 above the content.
constexpr float ContentTop = 480;
constexpr float ContentHeight = 1100;
constexpr float CloseBottom = 150;
// The reset button reaches from 40 to 130 above the bottom, just under the close button, which
// starts at 150.
constexpr float ResetBottom = 40;
constexpr float ResetHeight = 90;
// The no-data view: a character over a line of text.
constexpr float NoDataCharacterSize = 360;
constexpr std::string_view NoDataIcon = "Owl";
constexpr std::string_view NoDataColor = "Blue";
constexpr float NoDataTextTop = 460;
constexpr float NoDataTextHeight = 220;

// Key is the text key of the toggle's label; View is the name appended to the handler's name so
// that scripts can tell the toggles apart.
struct ViewToggle {
    const char* Key;
    const char* View;
};
// The order is the order on screen, left to right, and BuildStatisticsScreen assigns its toggle
// pointers by these positions. Reordering the entries means changing those assignments too.
constexpr ViewToggle ViewToggles[] = {
    {"stats_best_game", "BestGame"},
    {"stats_last_game", "LastGame"},
    {"stats_best_round", "BestLevel"},
};
constexpr int ViewToggleCount = static_cast<int>(std::size(ViewToggles));

// One toggle of the row: its label on the glass; when on, an accent pill with the label in dark text
// (the checkmark) covers it.
Engine::Toggle& AddViewToggle(const Theme& theme, Engine::Object& row, int index, int count, const char* key,
                              SameTextSize& sizes) {
    // With three toggles each is (1080 - 72 - 16) / 3, about 330.7 wide, so the second one starts
    // at about 338.7 inside the row.
    const float width = (1080 - 2 * TogglesMargin - 2 * ToggleInset) / static_cast<float>(count);
    Engine::Object& item = row.AddChild(WindowRoot(std::string("Toggle ") + key));
    Place::At(ToggleInset + static_cast<float>(index) * width, ToggleInset, width,
              TogglesHeight - 2 * ToggleInset)
        .ApplyTo(Engine::RectTransform::Of(item));
    // The whole item takes taps.
    auto& hit = item.AddComponent<Engine::Image>();
    hit.SetTint(Engine::Color::Clear());
    hit.SetRaycastTarget(true);
    TextStyleSpec spec = theme.Style(TextStyle::Button);
    // Used for both the plain label and the one on the pill. The same place, size and key make the
    // two texts coincide, so switching a toggle changes the colour without moving the words. Each
    // text also joins the shared sizes, which keeps the pair equal when a long translation
    // shrinks.
    auto addLabel = [&](Engine::Object& parent, Engine::Color color) {
        Engine::Text& text = TextOf(parent.AddChild(
            Label(theme, TextStyle::Button, Place::Fill(ToggleLabelInset, 0, ToggleLabelInset, 0), key)));
        text.SetTint(color);
        SetTextSize(text.GetObject(), spec.Size * 0.7f);
        sizes.Add(text);
    };
    addLabel(item, theme.Text);
    Engine::Object& on = item.AddChild(WindowRoot("Checkmark"));
    Place::Fill().ApplyTo(Engine::RectTransform::Of(on));
    // The radius is half the item's height, (120 - 16) / 2 = 52, which makes the ends full half
    // circles.
    RoundedBox::AddTo(on, (TogglesHeight - 2 * ToggleInset) / 2, theme.Accent, false);
    addLabel(on, theme.AccentText);
    auto& toggle = item.AddComponent<Engine::Toggle>();
    toggle.SetCheckmark(&on);
    return toggle;
}

// The content's clips: each view's show makes its panel the one shown and fades the content in; hide
// fades it out.
void AddContentAnimation(Engine::Object& content, Engine::Object& game, Engine::Object& level,
                         Engine::Object& noData) {
    auto& group = content.AddComponent<Engine::CanvasGroup>();
    group.SetAlpha(0);
    auto& animator = content.AddComponent<Engine::Animator>();
    // Captures the canvas group by reference. That holds because the group and the animator that
    // keeps the clips are components of the same content object.
    auto fade = [&group](float alpha) { group.SetAlpha(alpha); };
    // A clip of no length that sets the alpha to 0. OnEnable plays it to drop whatever a previous
    // visit left showing, without a fade.
    Engine::AnimationClip hidden("hidden", 0);
    hidden.Tween(0, 0, 0, 0, fade);
    animator.AddState(std::move(hidden));
    const struct {
        std::string_view Trigger;
        Engine::Object* Shown;
    } views[] = {{StatisticsScreen::ShowGame, &game},
                 {StatisticsScreen::ShowLevel, &level},
                 {StatisticsScreen::ShowNoData, &noData}};
    for (const auto& view : views) {
        Engine::AnimationClip clip(std::string(view.Trigger), ShowDuration);
        // Runs at time 0 of the clip, while the content is still transparent, so the panels are
        // never seen changing places. The pointer to the shown panel is copied because the array
        // it comes from is gone when the clip plays.
        clip.Event(0, [&game, &level, &noData, shown = view.Shown] {
            for (Engine::Object* panel : {&game, &level, &noData}) panel->SetActive(panel == shown);
        });
        clip.Tween(0, ShowDuration, 0, 1, fade, Engine::Ease::OutQuad);
        animator.AddState(std::move(clip));
        // State and trigger carry the same name, so setting a trigger leads to the clip of that
        // name.
        animator.AddTransition(std::string(view.Trigger), std::string(view.Trigger));
    }
    Engine::AnimationClip hide(std::string(StatisticsScreen::Hide), HideDuration);
    hide.Tween(0, HideDuration, 1, 0, fade, Engine::Ease::InQuad);
    animator.AddState(std::move(hide));
    animator.AddTransition(std::string(StatisticsScreen::Hide), std::string(StatisticsScreen::Hide));
}

std::unique_ptr<Engine::Object> BuildNoData(const Theme& theme) {
    auto view = WindowRoot("No Data");
    Engine::Object& token =
        view->AddChild(CharacterToken(theme, Place::Top(60, NoDataCharacterSize, NoDataCharacterSize)));
    SetTokenCharacter(token, NoDataIcon, NoDataColor);
    // The character moves by 4 percent of its size, 14.4 units. The text starts at 460, 40 below
    // the token's resting place, which ends at 60 + 360 = 420.
    AddBobbing(token, NoDataCharacterSize * 0.04f, 2.6f);
    TextOf(
        view->AddChild(Label(theme, TextStyle::Body,
                             Place::TopRow(NoDataTextTop, NoDataTextHeight, theme.Margin), "stats_no_data")))
        .SetWrap(true);
    return view;
}

}  // namespace

// Brings the screen back to its starting point on each visit. The state must be None before the
// first view is requested, or SetState would ignore BestGame as already shown when that was the
// last view of the previous visit.
void StatisticsScreen::OnEnable() {
    if (_parts.ResetButtonContainer)
        _parts.ResetButtonContainer->SetActive(Denovra::Utility::ClientProfile::Current().Server !=
                                               Denovra::Utility::ServerType::Production);
    _curState = State::None;
    if (_parts.ContentAnimator) _parts.ContentAnimator->Play("hidden");
    // The first view is the best game: its toggle is on, without a change to answer.
    if (_parts.BestGameToggle) _parts.BestGameToggle->SetIsOn(true, false);
    FillPanels(_curState);
    _viewChange = StartRoutine(ShowFirstView());
}

// Runs as _viewChange, so a toggle pressed during the wait cancels it. SetState stops and replaces
// that same handle, so the call has to remain the last step here.
Engine::Routine StatisticsScreen::ShowFirstView() {
    co_await Seconds(_initialContentDelay);
    SetState(State::BestGame);
}

// Starts a change of view and returns at once; the panels follow in ShowViewLater. With no data
// the state becomes NoData whatever was asked for, so CurrentState tells what is shown and not
// which toggle is on. From None there is nothing to fade out, so Hide is not triggered.
void StatisticsScreen::SetState(State state) {
    if (state == _curState) return;
    if (_curState != State::None && _parts.ContentAnimator) _parts.ContentAnimator->SetTrigger(Hide);
    const bool dataExists = StatsScreenGameInfo::DataExists();
    _curState = dataExists ? state : State::NoData;
    // A change still waiting is overtaken by this one.
    _viewChange.Stop();
    // Passes on the answer about the data that also chose _curState, so the content shown agrees
    // with the state even if the records change during the wait.
    _viewChange = StartRoutine(ShowViewLater(state, dataExists));
}

Engine::Routine StatisticsScreen::ShowViewLater(State state, bool dataExists) {
    co_await Seconds(_dataUpdateDelay);
    FillPanels(state);
    if (!_parts.ContentAnimator) co_return;
    // A Hide still pending in the animator would fade out the view about to be shown, so it is
    // cleared before the show trigger is set.
    _parts.ContentAnimator->ResetTrigger(Hide);
    if (!dataExists)
        _parts.ContentAnimator->SetTrigger(ShowNoData);
    else
        _parts.ContentAnimator->SetTrigger(state == State::BestLevel ? ShowLevel : ShowGame);
}

void StatisticsScreen::FillPanels(State state) {
    if (_parts.GameInfo)
        _parts.GameInfo->Fill(state == State::BestGame ? GameStatistics::GetBestGame()
                                                       : GameStatistics::GetLastGame());
    if (_parts.LevelInfo) _parts.LevelInfo->Fill(GameStatistics::GetBestRound());
}

void StatisticsScreen::ToggleChanged(bool on) {
    // Choosing a toggle in a group also turns another one off, and that second change is ignored
    // here. Presses made while the screen is on its way out are ignored as well.
    if (!on || IsBeingHidden() || !_parts.ToggleGroup) return;
    const Engine::Toggle* active = _parts.ToggleGroup->ActiveToggle();
    State state = State::None;
    if (active == _parts.BestLevelToggle)
        state = State::BestLevel;
    else if (active == _parts.LastGameToggle)
        state = State::LastGame;
    else if (active == _parts.BestGameToggle)
        state = State::BestGame;
    SetState(state);
}

void StatisticsScreen::CloseClick() {
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::Close);
    ScreenManager::ShowPreviousScreen();
}

void StatisticsScreen::ResetClick() {
    // Tests for hiding without taking the press the way CloseClick does, because the screen stays
    // open after a reset.
    if (IsBeingHidden()) return;
    // A failed delete is logged and does not stop the rest: the statistics and the server's
    // progress are still reset.
    if (const auto deleted = Denovra::Utility::EncryptedPlayerPrefs::DeleteAll(); !deleted)
        Engine::Log::Error("Cannot delete the stored data: " + deleted.Error());
    GameStatistics::Reset();
    if (auto* server = Denovra::Utility::ServerController::Instance()) server->ResetProgress();
    // The records are gone: the view shown is refilled, which now shows the no-data content.
    const State shown = _curState;
    // In None the first view is still waiting and will read the emptied records by itself.
    // Otherwise the state is put to None so that SetState does not drop the request as unchanged;
    // since SetState then skips the fade out, Hide is triggered here. NoData is a result and not a
    // view to ask for, so it is replaced by BestGame.
    if (shown != State::None) {
        _curState = State::None;
        if (_parts.ContentAnimator) _parts.ContentAnimator->SetTrigger(Hide);
        SetState(shown == State::NoData ? State::BestGame : shown);
    }
}

std::unique_ptr<Engine::Object> BuildStatisticsScreen(const Theme& theme) {
    auto root = WindowRoot("Player Stats");
    root->AddChild(Background(theme));
    Engine::Object& safe = root->AddChild(SafeArea());
    safe.AddChild(
        Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin), "stats_title"));

    StatisticsScreen::Parts parts;
    Engine::Object& row =
        safe.AddChild(Panel(theme, Place::TopRow(TogglesTop, TogglesHeight, TogglesMargin), theme.Glass));
    row.SetName("View Toggles");
    auto& group = row.AddComponent<Engine::ToggleGroup>();
    parts.ToggleGroup = &group;
    Engine::Toggle* toggles[ViewToggleCount] = {};
    // The labels at one size, however long a translation is.
    auto& labelSize = row.AddComponent<SameTextSize>();
    for (int i = 0; i < ViewToggleCount; ++i) {
        toggles[i] = &AddViewToggle(theme, row, i, ViewToggleCount, ViewToggles[i].Key, labelSize);
        toggles[i]->SetGroup(&group);
    }
    parts.BestGameToggle = toggles[0];
    parts.LastGameToggle = toggles[1];
    parts.BestLevelToggle = toggles[2];
    // Turned on before the handlers are attached and without a notification, so building the
    // screen starts no change of view.
    parts.BestGameToggle->SetIsOn(true, false);

    // The content, in the middle of the room below the toggles.
    Engine::Object& content = safe.AddChild(WindowRoot("Content"));
    Place::Fill(0, ContentTop, 0, CloseBottom + theme.ButtonHeight)
        .ApplyTo(Engine::RectTransform::Of(content));
    // Gives the three views the same centred area and leaves them inactive; the event at the start
    // of a show clip activates the one wanted.
    auto placeView = [&content](std::unique_ptr<Engine::Object> view) -> Engine::Object& {
        Engine::Object& placed = content.AddChild(std::move(view));
        Place::Center(1080, ContentHeight).ApplyTo(Engine::RectTransform::Of(placed));
        placed.SetActive(false);
        return placed;
    };
    Engine::Object& game = placeView(BuildStatsScreenGameInfo(theme));
    Engine::Object& level = placeView(BuildStatsScreenLevelInfo(theme));
    Engine::Object& noData = placeView(BuildNoData(theme));
    parts.GameInfo = game.GetComponent<StatsScreenGameInfo>();
    parts.LevelInfo = level.GetComponent<StatsScreenLevelInfo>();
    AddContentAnimation(content, game, level, noData);
    parts.ContentAnimator = content.GetComponent<Engine::Animator>();

    // Covers the whole safe area so that the button inside is placed from the same bottom edge as
    // the close button, while OnEnable can show or hide it through one object.
    Engine::Object& resetContainer = safe.AddChild(WindowRoot("Reset"));
    Place::Fill().ApplyTo(Engine::RectTransform::Of(resetContainer));
    parts.ResetButtonContainer = &resetContainer;

    // The screen keeps its own copy of the parts, so a pointer set after this line would not reach
    // it. The handlers below need the finished component, which they hold by reference.
    auto& screen = root->AddComponent<StatisticsScreen>(parts, InitialContentDelay, DataUpdateDelay);
    for (int i = 0; i < ViewToggleCount; ++i)
        toggles[i]->OnChanged(std::string(StatisticsScreen::ToggleChangedName) + " " + ViewToggles[i].View,
                              [&screen](bool on) { screen.ToggleChanged(on); });
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Primary, "stats_close",
                                 Place::Bottom(CloseBottom, theme.ButtonWidth, theme.ButtonHeight))),
            std::string(StatisticsScreen::CloseClickName), [&screen] { screen.CloseClick(); });
    OnClick(resetContainer.AddChild(Button(theme, ButtonStyle::Quiet, "stats_reset",
                                           Place::Bottom(ResetBottom, theme.ButtonWidth, ResetHeight))),
            std::string(StatisticsScreen::ResetClickName), [&screen] { screen.ResetClick(); });
    return root;
}

}  // namespace Maivor::UI
