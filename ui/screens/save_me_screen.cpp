/*
 * Builds the window shown when a lost or bonus-extended game goes on, and fills it from the
 * current game. The builder lays out three groups in a spread column, collects pointers to their
 * widgets in a Parts value and hands that to the screen component. On enable the screen first
 * applies the continuation to the game, then reads the time and the error limit back from it, and
 * last rebuilds the list of rules. The list's height depends on the number of rules, so that
 * rebuild also resizes its group and has the column arranged again.
 */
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
#include "ui/widgets/spread_column.h"
#include "ui/widgets/text_timer.h"
#include "ui/widgets/timer_base.h"

namespace Maivor::UI {

namespace {

// The title at the top and the button at the bottom; between them a column of three groups (the time,
// the lives, the rules) spread over the height there is, the ring of the time growing on a tall display.
constexpr float TitleTop = 120;
constexpr float TitleHeight = 130;
constexpr float CaptionHeight = 60;
constexpr float TimerSize = 300;
constexpr float TimerGrow = 160;
constexpr float TimerTextSize = 140;
constexpr float LivesHeight = 110;
constexpr float BulbSize = 92;
constexpr float BulbSpacing = 112;
constexpr float RuleHeight = 170;
constexpr float RuleSpacing = 16;
constexpr float CloseBottom = 150;

// A caption with its content under it, the caption's width wider than the group if need be.
Engine::Object& AddGroup(Engine::Object& column, const Theme& theme, float width, float contentHeight,
                         std::string caption) {
    auto& group = AddColumnRect(column, "Group", CaptionHeight + theme.SmallGap + contentHeight, width);
    group.AddChild(Label(theme, TextStyle::Caption, Place::Top(0, 960, CaptionHeight), std::move(caption)));
    return group;
}

}  // namespace

using Core::Game;

// The continuation is applied as part of enabling, so each enable with a current game applies it
// once more. SaveMe comes before the reads so that the timers, the lives and the rules show the
// game as it is afterwards. Without a game it stops early, which BuildRules relies on: that method
// dereferences Game::Current() unchecked.
void SaveMeScreen::OnEnable() {
    ScreenBase::OnEnable();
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

// Rebuilds the list from nothing on each visit. _rows holds the objects to destroy next time and
// _rules their components, so both are emptied together, even when the container or the template
// is missing.
void SaveMeScreen::BuildRules() {
    for (auto* row : _rows) row->Destroy();
    _rows.clear();
    _rules.clear();
    if (!_parts.RuleContainer || !_parts.RuleTemplate) return;
    const Game& game = *Game::Current();
    const int current = game.RuleIndex;
    // Counting down puts the newest rule in the top row. The size is cast to a signed int first,
    // so an empty list starts at -1 and skips the loop. With three rules and RuleIndex 1, the rows
    // read 3 (Prev), 2 (Current) and 1 (Next).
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
    // y is the running top edge, and the pivot in the middle makes each position a row's centre.
    // With a spacing of 16 and rows 170 high, the first centre is at 101, the next at 287, and y
    // ends at 388 after two rows, the spacing under the last one included.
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
    // A long stage's list is shrunk from the top down to the room the screen has for it, rather than
    // running under the button.
    float scale = 1;
    // The room is what the column can give the whole group, less the list's offset inside it. A
    // list 946 high with 800 of room gets a scale of about 0.85. When no room is left the scale
    // stays 1, since a zero or negative one would hide or flip the rows.
    if (_parts.Layout && _parts.RulesGroup) {
        const float room = _parts.Layout->RoomFor(*_parts.RulesGroup) - column.AnchoredPosition.Y;
        if (room > 0 && y > room) scale = room / y;
    }
    // Set even when it is 1, so that a shrink from an earlier, longer list does not linger. The
    // group then takes the scaled height, and Arrange runs last because it has to see that height.
    column.Scale = {scale, scale};
    if (_parts.RulesGroup)
        Engine::RectTransform::Of(*_parts.RulesGroup).SizeDelta.Y = column.AnchoredPosition.Y + y * scale;
    if (_parts.Layout) _parts.Layout->Arrange();
}

void SaveMeScreen::CloseClick() {
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    const auto* previous = ScreenManager::PrevScreen();
    // Going back to the PostLevel screen would return the player to a round already won, so that
    // case leads forward instead. A missing previous screen takes the other branch.
    if (previous != nullptr && previous->Type == ScreenType::PostLevel)
        ScreenManager::ShowScreen(ScreenType::PreLevel);
    else
        ScreenManager::ShowPreviousScreen();
}

std::unique_ptr<Engine::Object> BuildSaveMeScreen(const Theme& theme) {
    auto root = WindowRoot("Save Me");
    root->AddChild(Background(theme));
    root->AddChild(
        Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin), "save_me_title"));
    auto& column = root->AddChild(MakeSpreadColumn(
        Place::Fill(0, TitleTop + TitleHeight, 0, CloseBottom + theme.ButtonHeight + theme.Gap)));
    auto& layout = *column.GetComponent<SpreadColumn>();
    SaveMeScreen::Parts parts;
    parts.Layout = &layout;

    // The ring and its seconds fill the group under the caption, and grow with it.
    auto& time = AddGroup(column, theme, TimerSize, TimerSize, "save_me_time");
    // The ring and the seconds share this top offset, so the number stays centred on the ring as
    // the group grows.
    const float ringTop = CaptionHeight + theme.SmallGap;
    auto& ring = time.AddChild(BuildFillTimer(theme, {0, 0, TimerSize, TimerSize}));
    Engine::RectTransform::Of(ring).Stretch(0, ringTop, 0, 0);
    Engine::RectTransform::Of(ring.Child(0)).Stretch();
    auto& seconds = time.AddChild(BuildTextTimer(theme, Place::Fill(0, ringTop, 0, 0)));
    SetTextSize(seconds, TimerTextSize);
    parts.Timers = {ring.GetComponent<TimerBase>(), seconds.GetComponent<TimerBase>()};
    layout.Add(time, TimerGrow, true);

    const float width = 1080 - 2 * theme.Margin;
    auto& livesGroup = AddGroup(column, theme, width, LivesHeight, "save_me_lives");
    auto& lives = livesGroup.AddChild(BuildErrorDisplay(
        theme, Place::TopRow(CaptionHeight + theme.SmallGap, LivesHeight), BulbSize, BulbSpacing));
    parts.Tries = lives.GetComponent<ErrorDisplay>();
    parts.Tries->SetInsideSaveMe(true);
    layout.Add(livesGroup);

    // The group starts at the height of an empty list, one spacing; BuildRules gives it the real
    // height on enable.
    auto& rules = AddGroup(column, theme, width, RuleSpacing, "save_me_rules");
    auto& list = rules.AddChild(Engine::MakeRect("Rules", {0, 0, width, RuleSpacing}));
    Place::Top(CaptionHeight, width, RuleSpacing).ApplyTo(Engine::RectTransform::Of(list));
    parts.RuleContainer = &list;
    parts.RulesGroup = &rules;
    parts.RuleSpacing = RuleSpacing;
    layout.Add(rules);
    // Called once per rule, long after this function has returned. It therefore copies the width
    // but keeps a reference to the theme, which must outlive the screen.
    parts.RuleTemplate = [&theme, width] {
        auto row = BuildSaveMeScreenRule(theme, width, RuleHeight);
        row->SetActive(false);
        return row;
    };

    // The parts are moved into the screen here, so they must be complete by now and not be used
    // below.
    auto& screen = root->AddComponent<SaveMeScreen>(std::move(parts));
    OnClick(root->AddChild(Button(theme, ButtonStyle::Primary, "save_me_continue",
                                  Place::Bottom(CloseBottom, theme.ButtonWidth, theme.ButtonHeight))),
            std::string(SaveMeScreen::CloseClickName), [&screen] { screen.CloseClick(); });
    return root;
}

}  // namespace Maivor::UI
