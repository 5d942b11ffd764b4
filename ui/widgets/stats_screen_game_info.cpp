/*
 * Shows the summary of one finished game: score, rounds played, reason for the end, move counts
 * and date. BuildStatsScreenGameInfo lays out the panel and collects pointers to its texts in
 * Parts, which the component keeps. Fill then adds up the rounds of a game record and writes the
 * results into those texts. Each text is optional, so a panel without some of them still works.
 * DataExists tells whether there is a last game to show.
 */
#include "ui/widgets/stats_screen_game_info.h"

#include <algorithm>
#include <cstdint>

#include "engine/runtime/object.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "framework/localization/localization.h"
#include "framework/utility/format.h"
#include "framework/utility/percent.h"
#include "ui/kit/fit_text.h"
#include "ui/kit/kit.h"

namespace Maivor::UI {

using Denovra::Localization::Localization;
using Denovra::Utility::Format;
using Denovra::Utility::FormatComposite;
using Denovra::Utility::Percent;

namespace {

// Layout, from the panel's top: the score, the round and the reason, then a block of four tiles and the
// date below them.
constexpr float CaptionHeight = 56;
// The vertical positions are fixed and fit together by hand: the score ends at 46 + 130 = 176,
// where the stage line starts, and the reason ends at 420, 30 above the tiles. Changing one height
// means moving what lies below it.
constexpr float ScoreTop = 46;
constexpr float ScoreHeight = 130;
constexpr float StageTop = 176;
constexpr float StageHeight = 64;
constexpr float ReasonTop = 250;
constexpr float ReasonHeight = 170;
constexpr float TilesTop = 450;
constexpr float TileHeight = 190;
// This comes to 450 + 380 + 70 = 900. The 70 also has to cover the theme's Gap between the two
// tile rows, so the date clears the tiles as long as Gap is less than 70.
constexpr float DateTop = TilesTop + 2 * TileHeight + 70;
constexpr float DateHeight = 60;

// A tile: a caption above a figure, or one text of two lines when the caption is empty.
Engine::Text& AddTile(const Theme& theme, Engine::Object& panel, int column, int row, std::string caption) {
    // Two columns share a layout width of 1080. With a Margin of 40 and a Gap of 20 a tile is 490
    // wide, and the second column starts at 40 + 510 = 550 and ends at 1040, one margin from the
    // right edge.
    const float width = (1080 - 2 * theme.Margin - theme.Gap) / 2;
    const float x = theme.Margin + static_cast<float>(column) * (width + theme.Gap);
    const float y = TilesTop + static_cast<float>(row) * (TileHeight + theme.Gap);
    auto& tile = panel.AddChild(Panel(theme, Place::At(x, y, width, TileHeight), theme.Glass));
    // Without a caption the whole tile is one wrapping text, and the caller writes both caption
    // and figure into it. Otherwise the returned text is the figure alone.
    if (caption.empty()) {
        auto& text = TextOf(tile.AddChild(Label(theme, TextStyle::Body, Place::Fill(20, 16, 20, 16))));
        text.SetWrap(true);
        return text;
    }
    tile.AddChild(Label(theme, TextStyle::Caption, Place::TopRow(22, 56, 20), std::move(caption)));
    return TextOf(tile.AddChild(Label(theme, TextStyle::Heading, Place::BottomRow(20, 100, 20))));
}

}  // namespace

bool StatsScreenGameInfo::DataExists() {
    return Core::GameStatistics::GetLastGame() != nullptr;
}

void StatsScreenGameInfo::Fill(const Core::GameStatistics::GameInfo* game) {
    // With no game the texts keep what they showed before.
    if (game == nullptr) return;
    // Summed wide, a negative stored count read as none: a damaged record cannot wrap the totals round.
    std::int64_t correct = 0;
    std::int64_t errors = 0;
    int quick = 0;
    int precise = 0;
    for (const auto& round : game->RoundInfos) {
        correct += std::max(0, round.CorrectActions);
        errors += std::max(0, round.Errors);
        // Quick and precise are counted apart, so one round can add to both.
        quick += round.Quick ? 1 : 0;
        precise += round.Precise ? 1 : 0;
    }
    if (_parts.TotalScoreText) _parts.TotalScoreText->SetText(Format(game->TotalScore()));
    if (_parts.StageText)
        _parts.StageText->SetText(Localization::Get("results_stage") + " " +
                                  std::to_string(game->RoundInfos.size()));
    // The record stores a localization key, so the reason appears in the language in use now and
    // not the one the game was played in.
    if (_parts.LoseReasonText) _parts.LoseReasonText->SetText(Localization::Get(game->LooseReasonKey));
    if (_parts.CorrectMovesText)
        _parts.CorrectMovesText->SetText(FormatComposite(MovesFormat, Localization::Get("correct_moves"),
                                                         correct, Percent(correct, correct + errors)));
    if (_parts.MistakesText)
        _parts.MistakesText->SetText(FormatComposite(MovesFormat, Localization::Get("mistakes"), errors,
                                                     Percent(errors, correct + errors)));
    if (_parts.QuickRoundsText) _parts.QuickRoundsText->SetText(std::to_string(quick));
    if (_parts.PreciseRoundsText) _parts.PreciseRoundsText->SetText(std::to_string(precise));
    // The game's date is the end of its last round, turned from UTC into local time. The check
    // matters because back() on an empty list is undefined; a game without rounds leaves the date
    // text as it was.
    if (_parts.DateText && !game->RoundInfos.empty())
        _parts.DateText->SetText(Format(game->RoundInfos.back().EndTimeUtc.ToLocalTime(), DateFormat));
}

std::unique_ptr<Engine::Object> BuildStatsScreenGameInfo(const Theme& theme) {
    auto panel = WindowRoot("Game Info");
    StatsScreenGameInfo::Parts parts;
    panel->AddChild(
        Label(theme, TextStyle::Caption, Place::TopRow(0, CaptionHeight, theme.Margin), "results_score"));
    parts.TotalScoreText = &TextOf(
        panel->AddChild(Label(theme, TextStyle::Number, Place::TopRow(ScoreTop, ScoreHeight, theme.Margin))));
    parts.StageText = &TextOf(
        panel->AddChild(Label(theme, TextStyle::Body, Place::TopRow(StageTop, StageHeight, theme.Margin))));
    parts.StageText->SetTint(theme.TextMuted);
    auto& reason = TextOf(
        panel->AddChild(Label(theme, TextStyle::Body, Place::TopRow(ReasonTop, ReasonHeight, theme.Margin))));
    reason.SetWrap(true);
    // A reason can run over several lines, so the label wraps and FitText is set to its wrapped
    // mode with the label's own font size.
    reason.GetObject().AddComponent<FitText>(reason, reason.FontSize(), FitText::Lines::Wrapped);
    parts.LoseReasonText = &reason;
    // The two move tiles pass no caption because Fill composes caption, count and share into one
    // text through MovesFormat. The tiles in the second row have fixed captions, and Fill writes
    // just their numbers.
    parts.CorrectMovesText = &AddTile(theme, *panel, 0, 0, {});
    parts.MistakesText = &AddTile(theme, *panel, 1, 0, {});
    parts.QuickRoundsText = &AddTile(theme, *panel, 0, 1, "results_quick_rounds");
    parts.PreciseRoundsText = &AddTile(theme, *panel, 1, 1, "results_accurate_rounds");
    parts.DateText = &TextOf(
        panel->AddChild(Label(theme, TextStyle::Caption, Place::TopRow(DateTop, DateHeight, theme.Margin))));
    panel->AddComponent<StatsScreenGameInfo>(parts);
    return panel;
}

}  // namespace Maivor::UI
