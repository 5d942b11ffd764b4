/*
 * Builds the panel of one round and writes the round's values into it. BuildStatsScreenLevelInfo
 * creates the labels, collects pointers to the four value texts in Parts and hands them to the
 * component; Fill later writes through those pointers. The captions are set once while building,
 * so Fill touches the values alone.
 */
#include "ui/widgets/stats_screen_level_info.h"

#include "engine/runtime/object.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "framework/localization/localization.h"
#include "framework/utility/format.h"
#include "ui/kit/fit_text.h"
#include "ui/kit/kit.h"

namespace Maivor::UI {

using Denovra::Localization::Localization;
using Denovra::Utility::Format;

namespace {

// Layout, from the panel's top: the score, then two tiles (the time and the day), then the rule.
constexpr float CaptionHeight = 56;
constexpr float ScoreTop = 46;
constexpr float ScoreHeight = 130;
constexpr float TilesTop = 230;
constexpr float TileHeight = 190;
// Each top builds on the one above: 230 + 190 + 60 = 480 for the caption, then 480 + 56 + 10 = 546
// for the rule, so a taller tile moves both down.
constexpr float RuleCaptionTop = TilesTop + TileHeight + 60;
constexpr float RuleTop = RuleCaptionTop + CaptionHeight + 10;
constexpr float RuleHeight = 300;
// The time's figure: large enough beside its smaller unit.
constexpr float TimeSize = 80;
// The unit after the seconds, in smaller type: 24 on a layout 480 units wide, 54 on this 1080-wide canvas.
constexpr int UnitSize = 54;

Engine::Text& AddTile(const Theme& theme, Engine::Object& panel, int column, std::string caption) {
    // Two tiles and the gap fill the 1080-wide canvas between its margins: with a margin of 40 and
    // a gap of 20, each is 490 wide, at x 40 and 550.
    const float width = (1080 - 2 * theme.Margin - theme.Gap) / 2;
    const float x = theme.Margin + static_cast<float>(column) * (width + theme.Gap);
    auto& tile = panel.AddChild(Panel(theme, Place::At(x, TilesTop, width, TileHeight), theme.Glass));
    tile.AddChild(Label(theme, TextStyle::Caption, Place::TopRow(22, 56, 20), std::move(caption)));
    return TextOf(tile.AddChild(Label(theme, TextStyle::Heading, Place::BottomRow(20, 100, 20))));
}

}  // namespace

std::string StatsScreenLevelInfo::FormatTime(double seconds) {
    return Format(seconds, TimeFormat) + "<size=" + std::to_string(UnitSize) + "> " +
           Localization::Get("seconds_short") + "</size>";
}

void StatsScreenLevelInfo::Fill(const Core::GameStatistics::RoundInfo* round) {
    if (round == nullptr) return;
    if (_parts.TotalScoreText) _parts.TotalScoreText->SetText(Format(round->Score));
    // The end is stored in UTC and shown as the local day: 23:30 UTC reads as the next day at
    // UTC+2.
    if (_parts.DateText) _parts.DateText->SetText(Format(round->EndTimeUtc.ToLocalTime(), DateFormat));
    if (_parts.TimeText) _parts.TimeText->SetText(FormatTime(round->Duration().TotalSeconds()));
    // The rule is kept as a key and translated here, so after a language switch it takes another
    // Fill to change this text.
    if (_parts.RuleText) _parts.RuleText->SetText(Localization::Get(round->RuleKey));
}

std::unique_ptr<Engine::Object> BuildStatsScreenLevelInfo(const Theme& theme) {
    auto panel = WindowRoot("Level Info");
    StatsScreenLevelInfo::Parts parts;
    panel->AddChild(
        Label(theme, TextStyle::Caption, Place::TopRow(0, CaptionHeight, theme.Margin), "stats_round_score"));
    parts.TotalScoreText = &TextOf(
        panel->AddChild(Label(theme, TextStyle::Number, Place::TopRow(ScoreTop, ScoreHeight, theme.Margin))));
    parts.TimeText = &AddTile(theme, *panel, 0, "stats_round_time");
    SetTextSize(parts.TimeText->GetObject(), TimeSize);
    parts.DateText = &AddTile(theme, *panel, 1, "stats_round_date");
    panel->AddChild(Label(theme, TextStyle::Caption,
                          Place::TopRow(RuleCaptionTop, CaptionHeight, theme.Margin), "stats_round_rule"));
    auto& rule = TextOf(
        panel->AddChild(Label(theme, TextStyle::Body, Place::TopRow(RuleTop, RuleHeight, theme.Margin))));
    rule.SetWrap(true);
    rule.GetObject().AddComponent<FitText>(rule, rule.FontSize(), FitText::Lines::Wrapped);
    parts.RuleText = &rule;
    // The component copies parts, so its pointers must be set before this line; they point to
    // texts inside this panel.
    panel->AddComponent<StatsScreenLevelInfo>(parts);
    return panel;
}

}  // namespace Maivor::UI
