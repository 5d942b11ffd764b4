#include "ui/screens/save_me_screen.h"

#include "core/play/game.h"
#include "engine/runtime/object.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/widgets.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/kit.h"
#include "ui/screen_manager.h"
#include "ui/widgets/error_display.h"
#include "ui/widgets/fill_timer.h"
#include "ui/widgets/save_me_screen_rule.h"
#include "ui/widgets/text_timer.h"
#include "ui/widgets/timer_base.h"

namespace Maivor::UI {

namespace {

constexpr float TitleTop = 120;
constexpr float TimeCaptionTop = 250;
constexpr float TimerTop = 310;
constexpr float TimerSize = 300;
constexpr float LivesCaptionTop = 650;
constexpr float LivesTop = 710;
constexpr float LivesHeight = 110;
constexpr float BulbSize = 92;
constexpr float BulbSpacing = 112;
constexpr float RulesCaptionTop = 860;
constexpr float RulesTop = 910;
constexpr float RuleHeight = 150;
constexpr float RuleSpacing = 16;
constexpr float CloseBottom = 150;

}  // namespace

using Core::Game;

void SaveMeScreen::OnEnable() {
    ScreenBase::OnEnable();
    _closing = false;
    Game* game = Game::Current();
    if (game == nullptr) return;
    game->SaveMe();
    const float time = game->TimeForNextStage();
    for (auto* timer : _parts.Timers) {
        timer->SetMaxTime(time);
        timer->SetTime(time);
    }
    if (_parts.Tries) {
        _parts.Tries->SetMaxErrors(game->MaxErrors);
        _parts.Tries->SetErrors(0);
    }
    BuildRules();
}

void SaveMeScreen::BuildRules() {
    for (auto* row : _rows) row->Destroy();
    _rows.clear();
    _rules.clear();
    if (!_parts.RuleContainer || !_parts.RuleTemplate) return;
    const Game& game = *Game::Current();
    const int current = game.RuleIndex;
    for (int index = static_cast<int>(game.Rules.size()) - 1; index >= 0; --index) {
        auto& row = _parts.RuleContainer->AddChild(_parts.RuleTemplate());
        row.SetActive(true);
        auto* rule = row.GetComponent<SaveMeScreenRule>();
        if (rule == nullptr) continue;
        const auto type = index == current  ? SaveMeScreenRule::Type::Current
                          : index > current ? SaveMeScreenRule::Type::Prev
                                            : SaveMeScreenRule::Type::Next;
        rule->SetData(index + 1, game.Rules[static_cast<std::size_t>(index)]->DescriptionText(), type);
        _rows.push_back(&row);
        _rules.push_back(rule);
    }
    // Stacked from the top with the spacing above each row; the column grows to hold them.
    float y = _parts.RuleSpacing;
    for (auto* row : _rows) {
        auto& rect = Engine::RectTransform::Of(*row);
        const float height = rect.SizeDelta.Y;
        rect.AnchorMin.Y = rect.AnchorMax.Y = 0;
        rect.Pivot.Y = 0.5f;
        rect.AnchoredPosition.Y = y + height / 2;
        y += height + _parts.RuleSpacing;
    }
    auto& column = Engine::RectTransform::Of(*_parts.RuleContainer);
    column.SizeDelta.Y = y;
    // A long stage's list is shrunk from the top down to the room there is, rather than running under the
    // button.
    float scale = 1;
    if (_parts.BottomReserve > 0 && _parts.RuleContainer->Parent() != nullptr) {
        const float room = Engine::WorldPlacementOf(*_parts.RuleContainer->Parent()).Area.Height -
                           column.AnchoredPosition.Y - _parts.BottomReserve;
        if (room > 0 && y > room) scale = room / y;
    }
    column.Scale = {scale, scale};
}

void SaveMeScreen::CloseClick() {
    // Once per visit: a second press in the same frame would leave two screens.
    if (IsBeingHidden() || _closing) return;
    _closing = true;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    const auto* previous = ScreenManager::PrevScreen();
    if (previous != nullptr && previous->Type == ScreenType::PostLevel)
        ScreenManager::ShowScreen(ScreenType::PreLevel);
    else
        ScreenManager::ShowPreviousScreen();
}

std::unique_ptr<Engine::Object> BuildSaveMeScreen(const Theme& theme) {
    auto root = WindowRoot("Save Me");
    root->AddChild(Background(theme));
    root->AddChild(Label(theme, TextStyle::Heading, Place::Top(TitleTop, 1000, 110), "save_me_title"));

    root->AddChild(Label(theme, TextStyle::Caption, Place::Top(TimeCaptionTop, 960, 60), "save_me_time"));
    SaveMeScreen::Parts parts;
    const float timerX = (1080 - TimerSize) / 2;
    auto& ring = root->AddChild(BuildFillTimer(theme, {timerX, TimerTop, TimerSize, TimerSize}));
    auto& seconds = root->AddChild(BuildTextTimer(theme, Place::Top(TimerTop, TimerSize, TimerSize)));
    parts.Timers = {ring.GetComponent<TimerBase>(), seconds.GetComponent<TimerBase>()};

    root->AddChild(Label(theme, TextStyle::Caption, Place::Top(LivesCaptionTop, 960, 60), "save_me_lives"));
    auto& lives = root->AddChild(
        BuildErrorDisplay(theme, Place::TopRow(LivesTop, LivesHeight, theme.Margin), BulbSize, BulbSpacing));
    parts.Tries = lives.GetComponent<ErrorDisplay>();
    parts.Tries->SetInsideSaveMe(true);

    root->AddChild(Label(theme, TextStyle::Caption, Place::Top(RulesCaptionTop, 960, 60), "save_me_rules"));
    auto& column = root->AddChild(Engine::MakeRect("Rules", {0, 0, 1080 - 2 * theme.Margin, RuleSpacing}));
    Place::Top(RulesTop, 1080 - 2 * theme.Margin, RuleSpacing).ApplyTo(Engine::RectTransform::Of(column));
    parts.RuleContainer = &column;
    parts.BottomReserve = CloseBottom + theme.ButtonHeight + theme.Gap;
    parts.RuleSpacing = RuleSpacing;
    const float rowWidth = 1080 - 2 * theme.Margin;
    parts.RuleTemplate = [&theme, rowWidth] {
        auto row = BuildSaveMeScreenRule(theme, rowWidth, RuleHeight);
        row->SetActive(false);
        return row;
    };

    auto& screen = root->AddComponent<SaveMeScreen>(std::move(parts));
    OnClick(root->AddChild(Button(theme, ButtonStyle::Primary, "save_me_continue",
                                  Place::Bottom(CloseBottom, theme.ButtonWidth, theme.ButtonHeight))),
            std::string(SaveMeScreen::CloseClickName), [&screen] { screen.CloseClick(); });
    return root;
}

}  // namespace Maivor::UI
