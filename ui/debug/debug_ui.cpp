/*
 * Builds the debug panel and keeps it in step with the game, the bot and the static debug
 * settings. BuildDebugUI creates the widgets, collects pointers to them in Parts, then adds the
 * DebugUI component and wires the clicks to it. OnEnable refreshes the panel from the statics,
 * which outlive it; Update then rewrites a label when its value differs from the one last shown.
 * The click handlers change the static first and the display afterwards.
 */
#include "ui/debug/debug_ui.h"

#include <cmath>
#include <cstdio>

#include "core/play/game.h"
#include "core/rules/assets/asset_database.h"
#include "core/rules/icon_action_animation_map.h"
#include "core/rules/rule.h"
#include "engine/sdl/text.h"
#include "ui/bot/bot_player.h"
#include "ui/game_assets.h"
#include "ui/kit/kit.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_slider.h"
#include "ui/kit/rounded_box.h"
#include "ui/widgets/cell_grid.h"

namespace Maivor::UI {
namespace {

// The panel's rows, from its top; the switches and the slider share their rows in two halves.
constexpr float LabelHeight = 46;
// The tops add up from here: rule 50, switches 50 + 64 + 12 = 126, animation row 126 + 72 + 18 =
// 216. That last row ends at 288, within the 290 of DebugUIHeight, which has to grow if these rows
// do.
constexpr float RuleTop = LabelHeight + 4;
constexpr float RuleHeight = 64;
constexpr float SwitchTop = RuleTop + RuleHeight + 12;
constexpr float RowHeight = 72;
constexpr float AnimationTop = SwitchTop + RowHeight + 18;
constexpr float PillWidth = 104;
constexpr float PillGap = 10;
constexpr float CaptionSize = 32;
constexpr float PillTextSize = 32;
constexpr float SliderHeight = 36;
constexpr float SpeedLabelHeight = 46;
constexpr float MaxBotSpeed = 10;
constexpr float HalfGap = 36;

std::string Format(const char* prefix, int value) {
    return prefix + std::to_string(value);
}

RoundedBox* BoxOf(Engine::Object& button) {
    const auto* kitButton = button.GetComponent<KitButton>();
    return kitButton ? kitButton->Box() : nullptr;
}

Engine::Text& SmallLabel(Engine::Object& parent, const Theme& theme, const Place& place,
                         Engine::TextAnchor alignment) {
    Engine::Text& text = TextOf(parent.AddChild(Label(theme, TextStyle::Caption, place)));
    text.SetFontSize(CaptionSize);
    text.SetAlignment(alignment);
    return text;
}

Engine::Object& Pill(Engine::Object& parent, const Theme& theme, const char* text, const Place& place) {
    Engine::Object& pill = parent.AddChild(Button(theme, ButtonStyle::Secondary, {}, place));
    TextOf(pill).SetText(text);
    SetTextSize(pill, PillTextSize);
    return pill;
}

// A caption and its two pills at the right end of a half row (x: the half's left edge, width: its width).
DebugUI::Switch AddSwitch(Engine::Object& parent, const Theme& theme, const char* caption, float x,
                          float width) {
    SmallLabel(parent, theme, Place::TopLeft(x, SwitchTop, width - 2 * PillWidth - PillGap, RowHeight),
               Engine::TextAnchor::MiddleLeft)
        .SetText(caption);
    // With x 0 and width 432, the pills and their gap take 218: the caption gets 214, On starts at
    // 214 and Off at 328, ending flush with the half at 432.
    const float pillsLeft = x + width - 2 * PillWidth - PillGap;
    DebugUI::Switch toggle;
    toggle.On = &Pill(parent, theme, "On", Place::TopLeft(pillsLeft, SwitchTop, PillWidth, RowHeight));
    toggle.Off = &Pill(parent, theme, "Off",
                       Place::TopLeft(pillsLeft + PillWidth + PillGap, SwitchTop, PillWidth, RowHeight));
    return toggle;
}

}  // namespace

DebugUI::DebugUI(const Theme& theme, Parts parts, const Core::IconActionAnimationMap* iconAnimations)
    : _theme(theme), _parts(parts), _iconAnimations(iconAnimations) {}

// Looks in three places, the first hit winning: the map given to the constructor, the cell grid's
// default, then the first map in the asset database. The result is null when none of them has one,
// which ChangeAnimation treats as a list of no pairs.
const Core::IconActionAnimationMap* DebugUI::IconAnimations() const {
    if (_iconAnimations) return _iconAnimations;
    if (const auto* map = CellGrid::DefaultActionAnimationMap()) return map;
    const Core::AssetDatabase* assets = GameAssets::Get();
    if (!assets) return nullptr;
    const auto maps = assets->All<Core::IconActionAnimationMap>();
    return maps.empty() ? nullptr : maps.front();
}

void DebugUI::OnEnable() {
    if (_parts.DebugRuleLabel) _parts.DebugRuleLabel->SetActive(EnableHelp);
    ShowSwitch(_parts.HelpToggle, EnableHelp);
    ShowSwitch(_parts.TimeFreezeToggle, FreezeTime);
    if (_parts.CurrentAnimationName)
        _parts.CurrentAnimationName->SetText(AnimationOverride ? AnimationOverride->ActionName
                                                               : AutoAnimationName);
    const BotPlayer* bot = BotPlayer::Instance();
    const float speed = bot ? bot->Speed() : 0;
    if (_parts.BotSpeedSlider) _parts.BotSpeedSlider->SetValue(speed, false);
    ShowBotSpeed(speed);
    // Forget what the labels show, so the Update below writes the current score and difficulty
    // even if they equal the last ones shown. The mark -1 relies on neither number being negative.
    _shownScore = _shownDifficulty = -1;
    _shownRule = nullptr;
    Update();
}

void DebugUI::Update() {
    const Core::Game* game = Core::Game::Current();
    if (!game || game->State != Core::GameState::Playing) return;
    if (const int score = game->Score; score != _shownScore && _parts.ScoreLabel) {
        _shownScore = score;
        _parts.ScoreLabel->SetText(Format("Score: ", score));
    }
    if (const int difficulty = game->DifficulityIndex;
        difficulty != _shownDifficulty && _parts.DifficultyLabel) {
        _shownDifficulty = difficulty;
        _parts.DifficultyLabel->SetText(Format("Difficulty: ", difficulty));
    }
    const Core::Rule* rule = game->CurrentRule();
    if (rule != _shownRule && _parts.DebugRuleLabel) {
        _shownRule = rule;
        TextOf(*_parts.DebugRuleLabel).SetText("Rule: " + (rule ? rule->ToString() : std::string()));
    }
}

// The two pills pass a fixed value instead of flipping the state, so clicking the lit one again
// changes nothing.
void DebugUI::HelpToggleClick(bool on) {
    EnableHelp = on;
    if (_parts.DebugRuleLabel) _parts.DebugRuleLabel->SetActive(on);
    ShowSwitch(_parts.HelpToggle, on);
}

void DebugUI::FreezeTimeToggleClick(bool on) {
    FreezeTime = on;
    ShowSwitch(_parts.TimeFreezeToggle, on);
}

// Steps through the pairs, then back to automatic. With two pairs, the first click takes pair 0,
// the second pair 1, the third finds index 2, clears the override and resets the index, and the
// fourth takes pair 0 again. Without a map, or with an empty one, the first branch is taken, so
// map is not dereferenced.
void DebugUI::ChangeAnimation() {
    const Core::IconActionAnimationMap* map = IconAnimations();
    const int pairs = map ? static_cast<int>(map->ActionAnimationMap.size()) : 0;
    std::string name;
    if (_currentIconAnimationIndex >= pairs) {
        AnimationOverride = nullptr;
        name = AutoAnimationName;
        _currentIconAnimationIndex = 0;
    } else {
        // Points into the map's own list, so the map has to stay alive and its list unchanged
        // while the override is set.
        AnimationOverride = &map->ActionAnimationMap[static_cast<std::size_t>(_currentIconAnimationIndex)];
        name = AnimationOverride->ActionName;
        ++_currentIconAnimationIndex;
    }
    if (_parts.CurrentAnimationName) _parts.CurrentAnimationName->SetText(name);
}

void DebugUI::OnBotSpeedChanged() {
    if (!_parts.BotSpeedSlider) return;
    const float speed = _parts.BotSpeedSlider->Value();
    if (BotPlayer* bot = BotPlayer::Instance()) bot->SetSpeed(speed);
    ShowBotSpeed(speed);
}

// Recolours the existing pills from the theme. The lambda runs for both with opposite values, so
// one takes the primary look and the other the secondary; a missing pill is skipped, and a pill
// without a box still gets its text tint.
void DebugUI::ShowSwitch(const Switch& toggle, bool on) const {
    auto light = [this](Engine::Object* pill, bool lit) {
        if (!pill) return;
        const ButtonLook& look = _theme.Button(lit ? ButtonStyle::Primary : ButtonStyle::Secondary);
        if (RoundedBox* box = BoxOf(*pill)) box->SetColor(look.Fill);
        TextOf(*pill).SetTint(look.Label);
    };
    light(toggle.On, on);
    light(toggle.Off, !on);
}

void DebugUI::ShowBotSpeed(float speed) {
    if (!_parts.BotSpeedValue) return;
    char text[32];
    std::snprintf(text, sizeof text, "Bot speed %.1f", static_cast<double>(speed));
    _parts.BotSpeedValue->SetText(text);
}

std::unique_ptr<Engine::Object> BuildDebugUI(const Theme& theme, float width) {
    auto root = WindowRoot("Debug UI");
    Engine::Object& panel = *root;
    DebugUI::Parts parts;
    // A width of 900 gives halves of (900 - 36) / 2 = 432, the right one running from 468 to 900.
    const float Half = (width - HalfGap) / 2;
    parts.ScoreLabel =
        &SmallLabel(panel, theme, Place::TopLeft(0, 0, Half, LabelHeight), Engine::TextAnchor::MiddleLeft);
    parts.DifficultyLabel =
        &SmallLabel(panel, theme, Place::TopRight(0, 0, Half, LabelHeight), Engine::TextAnchor::MiddleRight);
    Engine::Object& rule =
        panel.AddChild(Label(theme, TextStyle::Caption, Place::TopRow(RuleTop, RuleHeight)));
    rule.SetName("Debug Rule");
    TextOf(rule).SetFontSize(CaptionSize - 4);
    TextOf(rule).SetAlignment(Engine::TextAnchor::MiddleLeft);
    parts.DebugRuleLabel = &rule;
    parts.HelpToggle = AddSwitch(panel, theme, "Help", 0, Half);
    parts.TimeFreezeToggle = AddSwitch(panel, theme, "Freeze time", Half + HalfGap, Half);

    Engine::Object& animation = panel.AddChild(
        Button(theme, ButtonStyle::Secondary, {}, Place::TopLeft(0, AnimationTop, Half, RowHeight)));
    SetTextSize(animation, PillTextSize);
    parts.CurrentAnimationName = &TextOf(animation);
    // Label and slider share the space beside the animation button: the label runs from 204 to 250
    // and the slider from 252 to 288, level with the button's bottom edge.
    parts.BotSpeedValue =
        &SmallLabel(panel, theme, Place::TopLeft(Half + HalfGap, AnimationTop - 12, Half, SpeedLabelHeight),
                    Engine::TextAnchor::MiddleLeft);
    Engine::Object& slider = panel.AddChild(Slider(
        theme, Place::TopLeft(Half + HalfGap, AnimationTop + RowHeight - SliderHeight, Half, SliderHeight), 0,
        MaxBotSpeed, 0));
    parts.BotSpeedSlider = &SliderOf(slider);

    // The component keeps its own copy of parts, so the pointers have to be filled in by now. The
    // null map leaves the choice to the lookup in IconAnimations. The theme is held by reference
    // and has to outlive the panel.
    auto& debug = root->AddComponent<DebugUI>(theme, parts, nullptr);
    OnClick(*parts.HelpToggle.On, std::string(DebugUI::HelpToggleHandler) + " true",
            [&debug] { debug.HelpToggleClick(true); });
    OnClick(*parts.HelpToggle.Off, std::string(DebugUI::HelpToggleHandler) + " false",
            [&debug] { debug.HelpToggleClick(false); });
    OnClick(*parts.TimeFreezeToggle.On, std::string(DebugUI::FreezeTimeToggleHandler) + " true",
            [&debug] { debug.FreezeTimeToggleClick(true); });
    OnClick(*parts.TimeFreezeToggle.Off, std::string(DebugUI::FreezeTimeToggleHandler) + " false",
            [&debug] { debug.FreezeTimeToggleClick(false); });
    OnClick(animation, DebugUI::ChangeAnimationHandler, [&debug] { debug.ChangeAnimation(); });
    // The callback ignores its argument; OnBotSpeedChanged reads the value back from the slider.
    parts.BotSpeedSlider->SetOnValueChanged([&debug](float) { debug.OnBotSpeedChanged(); });
    return root;
}

}  // namespace Maivor::UI
