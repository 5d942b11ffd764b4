#include "ui/screens/post_level_screen.h"

#include <algorithm>
#include <string>

#include "core/play/game.h"
#include "core/records/saved_game.h"
#include "core/rules/rule.h"
#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/sdl/animator.h"
#include "engine/sdl/canvas_group.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "framework/common_analytics/analytics_helper.h"
#include "framework/localization/localization.h"
#include "framework/utility/format.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/character_art.h"
#include "ui/kit/kit.h"
#include "ui/popups/ask_save_me_popup.h"
#include "ui/screen_manager.h"
#include "ui/widgets/counting_numbers.h"
#include "ui/widgets/spread_column.h"

namespace Maivor::UI {

namespace {

// Layout: the title at the top, the buttons at the bottom, and between them a column of three groups
// (the round's figures, the score, the time for the next round) spread over the height there is.
constexpr float TitleTop = 150;
constexpr float TitleHeight = 130;
constexpr float RoundIndexHeight = 70;
constexpr float StatsRowHeight = 110;
constexpr float CaptionHeight = 60;
constexpr float NumberHeight = 170;
constexpr float NumberSize = 140;
constexpr float GainHeight = 90;
// The won rule's character, above the figures where the display has room for it.
constexpr float CharacterSize = 240;
constexpr float CharacterGrow = 160;
constexpr float FirstButtonBottom = 150;
constexpr float SecondButtonBottom = 330;
// A gain pops up (grows in past its size and settles), and is consumed into its total: it rises towards
// the total and fades.
constexpr float GainShowTime = 0.35f;
constexpr float GainConsumeTime = 0.45f;
constexpr float GainRise = 110;
// Counting a total: half a second for small gains, up to two seconds for large ones.
constexpr float MinCountTime = 0.5f;
constexpr float MaxCountTime = 2.0f;
constexpr float CountTimePerUnit = 0.004f;

float CountingTime(float difference) {
    return std::clamp(MinCountTime + difference * CountTimePerUnit, MinCountTime, MaxCountTime);
}

// The gain's animator: hidden at rest, "show" pops it up, "consume" carries it into the total.
Engine::Animator& AddGainAnimation(Engine::Object& gain) {
    auto& group = gain.AddComponent<Engine::CanvasGroup>();
    auto& rect = Engine::RectTransform::Of(gain);
    const float restY = rect.AnchoredPosition.Y;
    auto& animator = gain.AddComponent<Engine::Animator>();
    Engine::AnimationClip idle("idle", 0.01f);
    idle.Tween(0, 0.01f, 0, 0, [&group](float a) { group.SetAlpha(a); });
    animator.AddState(std::move(idle));
    Engine::AnimationClip show(std::string(PostLevelScreen::ShowTrigger), GainShowTime);
    show.Tween(0, GainShowTime * 0.5f, 0, 1, [&group](float a) { group.SetAlpha(a); })
        .Tween(
            0, GainShowTime, 0.4f, 1,
            [&rect](float s) {
                rect.Scale = {s, s};
            },
            Engine::Ease::OutBack)
        .Tween(0, 0.01f, restY, restY, [&rect](float y) { rect.AnchoredPosition.Y = y; });
    animator.AddState(std::move(show));
    Engine::AnimationClip consume(std::string(PostLevelScreen::ConsumeTrigger), GainConsumeTime);
    consume
        .Tween(
            0, GainConsumeTime, restY, restY - GainRise, [&rect](float y) { rect.AnchoredPosition.Y = y; },
            Engine::Ease::InQuad)
        .Tween(
            0, GainConsumeTime, 1, 0, [&group](float a) { group.SetAlpha(a); }, Engine::Ease::InQuad)
        .Tween(0, GainConsumeTime, 1, 0.7f, [&rect](float s) {
            rect.Scale = {s, s};
        });
    animator.AddState(std::move(consume));
    animator.AddTransition(std::string(PostLevelScreen::ShowTrigger),
                           std::string(PostLevelScreen::ShowTrigger));
    animator.AddTransition(std::string(PostLevelScreen::ConsumeTrigger),
                           std::string(PostLevelScreen::ConsumeTrigger));
    return animator;
}

// A row of the round's figures: the name on the left, the value on the right.
Engine::Text& AddStatsRow(const Theme& theme, Engine::Object& panel, int row, std::string key) {
    const float top = theme.SmallGap + static_cast<float>(row) * StatsRowHeight;
    auto& name = TextOf(panel.AddChild(
        Label(theme, TextStyle::Body, Place::TopRow(top, StatsRowHeight, 48), std::move(key))));
    name.SetAlignment(Engine::TextAnchor::MiddleLeft);
    name.SetTint(theme.TextMuted);
    auto& value =
        TextOf(panel.AddChild(Label(theme, TextStyle::Body, Place::TopRow(top, StatsRowHeight, 48))));
    value.SetAlignment(Engine::TextAnchor::MiddleRight);
    return value;
}

CountingNumbers& AddTotal(Engine::Object& group, const Theme& theme, std::string textAdd) {
    auto& total = group.AddChild(
        Label(theme, TextStyle::Number, Place::Top(theme.SmallGap + CaptionHeight, 960, NumberHeight)));
    SetTextSize(total, NumberSize);
    CountingNumbers::Settings settings;
    settings.Format = "0";
    settings.TextAdd = std::move(textAdd);
    settings.CountingTimeByDifference = CountingTime;
    return total.AddComponent<CountingNumbers>(std::move(settings));
}

// A group of the column: a full-width rect of that height.
Engine::Object& AddGroup(Engine::Object& column, float height) {
    auto& group = AddColumnRect(column, "Group", height);
    column.GetComponent<SpreadColumn>()->Add(group);
    return group;
}

// A total under its caption on a card, with its gain just below the card: the gain pops up there and is
// carried into the total, so at rest the card holds only the caption and the number.
Engine::Text& AddTotalGroup(Engine::Object& column, const Theme& theme, std::string caption,
                            std::string textAdd, CountingNumbers*& total, Engine::Animator*& animator) {
    auto& group = AddGroup(column, CaptionHeight + NumberHeight + GainHeight + 2 * theme.SmallGap);
    group.AddChild(Panel(theme, Place::Fill(theme.Margin, 0, theme.Margin, GainHeight), theme.Glass));
    group.AddChild(
        Label(theme, TextStyle::Caption, Place::Top(theme.SmallGap, 960, CaptionHeight), std::move(caption)));
    total = &AddTotal(group, theme, std::move(textAdd));
    auto& gain =
        group.AddChild(Label(theme, TextStyle::Heading,
                             Place::Top(theme.SmallGap + CaptionHeight + NumberHeight, 600, GainHeight)));
    auto& text = TextOf(gain);
    text.SetTint(theme.Accent);
    animator = &AddGainAnimation(gain);
    return text;
}

// Shows the character's group only where the column has room for it beside the figures (a tall phone),
// checked whenever the column's size changes.
class CharacterRoom final : public Engine::Component {
  public:
    CharacterRoom(SpreadColumn& column, Engine::Object& group, float size)
        : _column(column), _group(group), _size(size) {}
    // Whether the screen has a character to show this time.
    void SetWanted(bool wanted) {
        _wanted = wanted;
        _checkedSize = {-1, -1};
        LateUpdate();
    }

  protected:
    void LateUpdate() override {
        const Engine::Vector2 size = Engine::RectTransform::Of(_column.GetObject()).Size();
        if (size == _checkedSize) return;
        _checkedSize = size;
        const bool shown = _wanted && _column.RoomFor(_group) >= _size + SpreadColumn::Settings{}.MinGap;
        if (_group.ActiveSelf() != shown) _group.SetActive(shown);
        _column.Arrange();
    }

  private:
    SpreadColumn& _column;
    Engine::Object& _group;
    float _size;
    bool _wanted = false;
    Engine::Vector2 _checkedSize{-1, -1};
};

}  // namespace

using Common::MenuSoundType;
using Common::SoundController;
using Core::Game;
using Denovra::Localization::Localization;
using Denovra::Utility::Format;

void PostLevelScreen::OnEnable() {
    ScreenBase::OnEnable();
    Game* game = Game::Current();
    if (game == nullptr) return;
    if (game != _prevGame) _prevBonusTime = 0;
    _canWatchAd = game->CanWatchAd();
    _timeIncrease = game->BonusTime() - _prevBonusTime;
    _scoreIncrease = game->RoundScoreIncrease();

    const std::string seconds = Localization::Get("seconds_short");
    if (_parts.RoundIndexText)
        _parts.RoundIndexText->SetText(Localization::Get("rule") + " " +
                                       std::to_string(static_cast<int>(game->CurrentDifficulityRoundIndex)));
    const std::string elapsed = Format(static_cast<float>(game->RoundTimeWasted), "0.00") + " " + seconds;
    for (auto* text : _parts.TimeElapsedText) text->SetText(elapsed);
    const std::string accuracy =
        game->ErrorBonus ? Localization::Get(game->ErrorBonus->NameKey) : std::string();
    for (auto* text : _parts.AccuracyText) text->SetText(accuracy);
    if (_parts.TimeBonusText) {
        const std::string gain = Format(_timeIncrease, "+0;-0");
        _parts.TimeBonusText->SetText(gain + " " + seconds);
        // A round that earned no time pops up no "+0 s": the total simply stays.
        _parts.TimeBonusText->GetObject().SetActive(gain != "+0" && gain != "-0");
    }

    if (_parts.TotalScoreNumbers)
        _parts.TotalScoreNumbers->SetInstant(static_cast<float>(game->Score - _scoreIncrease));
    if (_parts.ScoreAddText)
        _parts.ScoreAddText->SetText(std::string("+").append(std::to_string(_scoreIncrease)));
    if (_parts.TimeLeftNumbers)
        _parts.TimeLeftNumbers->SetInstant(_prevBonusTime + game->Difficulty().RoundTime);

    if (_parts.WatchAdButton) _parts.WatchAdButton->SetActive(_canWatchAd);
    if (_parts.SkipButton) _parts.SkipButton->SetActive(_canWatchAd);
    if (_parts.ContinueButton) _parts.ContinueButton->SetActive(!_canWatchAd);
    // The character of the rule just won (the round's newest), before the game moves on to the next.
    const Core::Rule* rule = !game->Rules.empty() ? game->Rules.back().get() : nullptr;
    if (_parts.CharacterToken) {
        SetTokenCharacter(*_parts.CharacterToken, rule ? rule->PreLevelIcon : nullptr,
                          rule && !rule->AnimationColors.empty() ? rule->AnimationColors.front() : nullptr);
    }
    if (_parts.Column) {
        // The figures take the room down to the buttons shown (one, or two when a bonus is offered).
        auto& area = Engine::RectTransform::Of(*_parts.Column);
        area.SizeDelta.Y = -(area.AnchoredPosition.Y +
                             (_canWatchAd ? _parts.ColumnBottomTwoButtons : _parts.ColumnBottomOneButton));
        if (auto* room = _parts.Column->GetComponent<CharacterRoom>())
            room->SetWanted(_parts.CharacterToken && _parts.CharacterToken->ActiveSelf());
    }

    _score = game->Score;
    _timeForNextStage = game->TimeForNextStage();

    Common::AnalyticsHelper::LevelFinished();
    SoundController::SetState(SoundController::SoundState::GameMenu);
    game->NextRound();
    if (auto* saved = Core::SavedGame::Current()) saved->SaveState();

    _prevGame = game;
    _prevBonusTime = game->BonusTime();

    StartRoutine(ShowGain(_parts.Delays.ScoreIncreaseDelay, _parts.ScoreIncreaseAnimator,
                          _parts.TotalScoreNumbers, static_cast<float>(_score)));
    StartRoutine(ShowGain(_parts.Delays.TimeIncreaseDelay, _parts.TimeIncreaseAnimator,
                          _parts.TimeLeftNumbers, _timeForNextStage));
}

Engine::Routine PostLevelScreen::ShowGain(float delay, Engine::Animator* animator, CountingNumbers* total,
                                          float target) {
    co_await Seconds(delay);
    if (animator) animator->SetTrigger(ShowTrigger);
    co_await Seconds(_parts.Delays.ConsumeIncreaseDelay);
    if (animator) animator->SetTrigger(ConsumeTrigger);
    co_await Seconds(_parts.Delays.ConsumeIncreaseDelayNext);
    if (total) total->CountTo(target);
}

void PostLevelScreen::NextStageClick() {
    if (!TakeHidingPress()) return;
    SoundController::PlayMenuSound(MenuSoundType::NextScreen);
    ScreenManager::ShowScreen(ScreenType::PreLevel);
}

void PostLevelScreen::CompleteClick() {
    if (!TakeHidingPress()) return;
    SoundController::PlayMenuSound(MenuSoundType::NextScreen);
    ScreenManager::ShowScreen(ScreenType::Results);
}

void PostLevelScreen::WatchAdClick() {
    if (!_canWatchAd) {
        NextStageClick();
        return;
    }
    // The grant is immediate and never fails, so the screen stays closed to presses until it is shown
    // again: a second tap must not show the save-me screen twice.
    if (!TakeHidingPress()) return;
    (void)AskSaveMePopup::ShowRewardedAdWithRetry();
    SoundController::PlayMenuSound(MenuSoundType::NextScreen);
    ScreenManager::ShowScreen(ScreenType::SaveMe);
}

std::unique_ptr<Engine::Object> BuildPostLevelScreen(const Theme& theme) {
    auto root = WindowRoot("Post Level");
    root->AddChild(Background(theme));
    root->AddChild(Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin),
                         "post_level_title"));
    PostLevelScreen::Parts parts;
    const float columnTop = TitleTop + TitleHeight;
    parts.ColumnBottomOneButton = FirstButtonBottom + theme.ButtonHeight + theme.Gap;
    parts.ColumnBottomTwoButtons = SecondButtonBottom + theme.ButtonHeight + theme.Gap;
    auto& column =
        root->AddChild(MakeSpreadColumn(Place::Fill(0, columnTop, 0, parts.ColumnBottomTwoButtons)));
    parts.Column = &column;

    // The won rule's character, bobbing on its token inside a group that the column places.
    auto& character = AddColumnRect(column, "Character", CharacterSize, CharacterSize);
    column.GetComponent<SpreadColumn>()->Add(character, CharacterGrow, true);
    parts.CharacterGroup = &character;
    parts.CharacterToken = &character.AddChild(CharacterToken(theme, Place::Fill()));
    AddBobbing(*parts.CharacterToken, 10, 2.4f);
    column.AddComponent<CharacterRoom>(*column.GetComponent<SpreadColumn>(), character, CharacterSize);

    const float statsHeight = 2 * StatsRowHeight + 2 * theme.SmallGap;
    auto& round = AddGroup(column, RoundIndexHeight + theme.SmallGap + statsHeight);
    parts.RoundIndexText =
        &TextOf(round.AddChild(Label(theme, TextStyle::Body, Place::Top(0, 960, RoundIndexHeight))));
    parts.RoundIndexText->SetTint(theme.TextMuted);
    auto& stats = round.AddChild(Panel(
        theme, Place::TopRow(RoundIndexHeight + theme.SmallGap, statsHeight, theme.Margin), theme.Glass));
    parts.TimeElapsedText.push_back(&AddStatsRow(theme, stats, 0, "post_level_time_used"));
    parts.AccuracyText.push_back(&AddStatsRow(theme, stats, 1, "post_level_accuracy"));

    parts.ScoreAddText = &AddTotalGroup(column, theme, "post_level_score", {}, parts.TotalScoreNumbers,
                                        parts.ScoreIncreaseAnimator);
    parts.TimeBonusText = &AddTotalGroup(column, theme, "post_level_time_next", " {seconds_short}",
                                         parts.TimeLeftNumbers, parts.TimeIncreaseAnimator);

    auto& continueButton =
        root->AddChild(Button(theme, ButtonStyle::Primary, "post_level_next",
                              Place::Bottom(FirstButtonBottom, theme.ButtonWidth, theme.ButtonHeight)));
    auto& watchAdButton =
        root->AddChild(Button(theme, ButtonStyle::Primary, "post_level_bonus",
                              Place::Bottom(SecondButtonBottom, theme.ButtonWidth, theme.ButtonHeight)));
    auto& skipButton =
        root->AddChild(Button(theme, ButtonStyle::Secondary, "post_level_skip",
                              Place::Bottom(FirstButtonBottom, theme.ButtonWidth, theme.ButtonHeight)));
    parts.ContinueButton = &continueButton;
    parts.WatchAdButton = &watchAdButton;
    parts.SkipButton = &skipButton;

    auto& screen = root->AddComponent<PostLevelScreen>(std::move(parts));
    OnClick(continueButton, std::string(PostLevelScreen::NextStageClickName),
            [&screen] { screen.NextStageClick(); });
    OnClick(skipButton, std::string(PostLevelScreen::NextStageClickName),
            [&screen] { screen.NextStageClick(); });
    OnClick(watchAdButton, std::string(PostLevelScreen::WatchAdClickName),
            [&screen] { screen.WatchAdClick(); });
    return root;
}

}  // namespace Maivor::UI
