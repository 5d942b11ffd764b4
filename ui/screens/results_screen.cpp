#include "ui/screens/results_screen.h"

#include <cstdint>
#include <string>

#include "core/play/game.h"
#include "core/records/game_statistics.h"
#include "core/records/saved_game.h"
#include "core/rules/assets/asset_database.h"
#include "core/rules/card_icon.h"
#include "engine/runtime/object.h"
#include "engine/sdl/image.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "framework/common_analytics/analytics_helper.h"
#include "framework/localization/localization.h"
#include "framework/network/server_controller.h"
#include "framework/social/client_profile.h"
#include "framework/social/social_network_manager.h"
#include "framework/utility/format.h"
#include "framework/utility/percent.h"
#include "ui/common/sound_controller.h"
#include "ui/game_assets.h"
#include "ui/kit/art.h"
#include "ui/kit/fit_text.h"
#include "ui/kit/kit.h"
#include "ui/kit/same_text_size.h"
#include "ui/popups/do_you_like_game_popup.h"
#include "ui/screen_manager.h"
#include "ui/widgets/lose_reason_display.h"
#include "ui/widgets/spread_column.h"
#include "ui/window_catalog.h"

namespace Maivor::UI {

using Common::MenuSoundType;
using Common::SoundController;
using Core::Game;
using Denovra::Localization::Localization;
using Denovra::Utility::Format;
using Denovra::Utility::FormatComposite;
using Denovra::Utility::Percent;

namespace {

// Layout: the reason and the character at the top, the score, a block of four tiles, the buttons.
// The title at the top, the buttons at the bottom, and between them a column of four groups (the
// character, the reason, the score, the tiles) spread over the height there is, the character growing on
// a tall display.
constexpr float TitleTop = 120;
constexpr float TitleHeight = 130;
constexpr float CharacterSize = 280;
constexpr float GlowSize = 360;
constexpr float CharacterGrow = 120;
constexpr float ReasonHeight = 200;
constexpr float CaptionHeight = 60;
constexpr float ScoreTop = 50;
constexpr float ScoreHeight = 140;
constexpr float StageTop = 185;
constexpr float StageHeight = 70;
constexpr float TileHeight = 160;
constexpr float PlayAgainBottom = 330;
constexpr float SmallButtonsBottom = 150;
constexpr float SmallButtonWidth = 440;

// A tile of the block: a caption above, a figure below (or one text of two lines when caption is empty).
// Both kinds read alike, two lines of body text, the figure where the two-line text has its second line.
constexpr float TileLine = 58;
Engine::Text& AddTile(const Theme& theme, Engine::Object& root, int column, int row, std::string caption) {
    const float width = (1080 - 2 * theme.Margin - theme.Gap) / 2;
    const float x = theme.Margin + static_cast<float>(column) * (width + theme.Gap);
    const float y = static_cast<float>(row) * (TileHeight + theme.Gap);
    auto& tile = root.AddChild(Panel(theme, Place::At(x, y, width, TileHeight), theme.Glass));
    if (caption.empty()) {
        auto& text = TextOf(tile.AddChild(Label(theme, TextStyle::Body, Place::Fill(20, 16, 20, 16))));
        text.SetWrap(true);
        return text;
    }
    const float top = TileHeight / 2 - TileLine;
    // The caption stays on its line: a longer translation shrinks instead of running into the figure.
    Engine::Text& label = TextOf(
        tile.AddChild(Label(theme, TextStyle::Body, Place::TopRow(top, TileLine, 20), std::move(caption))));
    label.SetWrap(false);
    label.GetObject().AddComponent<FitText>(label, label.FontSize());
    return TextOf(tile.AddChild(Label(theme, TextStyle::Body, Place::TopRow(top + TileLine, TileLine, 20))));
}

// The characters the results screen may show beside the reason.
std::vector<const Engine::Sprite*> CharacterPictures(const Core::AssetDatabase* assets) {
    std::vector<const Engine::Sprite*> pictures;
    if (assets == nullptr) return pictures;
    for (const auto* icon : assets->All<Core::CardIcon>())
        if (!icon->Sprite.empty()) pictures.push_back(&Art::Asset(icon->Sprite));
    return pictures;
}

}  // namespace

void ResultsScreen::OnEnable() {
    ScreenBase::OnEnable();
    Game* game = Game::Current();
    if (game == nullptr || game == _finishedGame) return;

    _finishedGame = game;
    Core::GameStatistics::EndGame(LoseReasonDisplay::GetAutoLoseReasonKey());
    // The game is closed: nothing of it is left to continue. A lost game has deleted its log already; a
    // won game's last round leaves it behind, and the next start would offer the finished game again.
    Core::SavedGame::ClearSavedState();

    const int score = game->Score;
    if (_parts.TotalScoreText) _parts.TotalScoreText->SetText(std::to_string(score));
    if (_parts.StageText)
        _parts.StageText->SetText(Localization::Get("results_stage") + " " +
                                  std::to_string(static_cast<int>(game->RoundIndex)));
    if (_parts.QuickRounds) _parts.QuickRounds->SetText(Format(static_cast<int>(game->QuickRounds), "0"));
    if (_parts.AccurateRounds)
        _parts.AccurateRounds->SetText(Format(static_cast<int>(game->AccurateRounds), "0"));

    const int correct = game->TotalCorrectActions;
    const int errors = game->TotalErrorsMade;
    const std::int64_t moves = std::int64_t{correct} + errors;
    if (_parts.CorrectMovesText)
        _parts.CorrectMovesText->SetText(
            FormatComposite(PercentFormat, Localization::Get("correct_moves"), Percent(correct, moves)));
    if (_parts.MistakesText)
        _parts.MistakesText->SetText(
            FormatComposite(PercentFormat, Localization::Get("mistakes"), Percent(errors, moves)));

    if (auto* server = Denovra::Utility::ServerController::Instance()) server->SetMyScore(score);
    if (Denovra::Utility::ClientProfile::Current().Server == Denovra::Utility::ServerType::Production)
        Denovra::SocialNetwork::SocialNetworkManager::PlatformNetwork().PublishScores(score);

    Common::AnalyticsHelper::GameFinished();
    SoundController::SetState(SoundController::SoundState::GameMenu);
}

void ResultsScreen::PlayAgainClick() {
    if (!TakeHidingPress()) return;
    SoundController::PlayMenuSound(MenuSoundType::NextScreen);
    // The pre-level screen starts a new game: this one is over.
    ScreenManager::ShowScreen(ScreenType::PreLevel);
    DoYouLikeGamePopup::TryShow();
}

void ResultsScreen::MenuClick() {
    if (!TakeHidingPress()) return;
    SoundController::PlayMenuSound(MenuSoundType::Close);
    ScreenManager::ShowScreen(ScreenType::MainMenu);
    DoYouLikeGamePopup::TryShow();
}

void ResultsScreen::LeaderboardClick() {
    if (!TakeHidingPress()) return;
    SoundController::PlayMenuSound(MenuSoundType::NextScreen);
    ScreenManager::ShowScreen(ScreenType::Leaderboard);
}

void ResultsScreen::ShareClick() {
    if (!TakeHidingPress()) return;
    SoundController::PlayMenuSound(MenuSoundType::NextScreen);
    ScreenManager::ShowScreen(ScreenType::Share);
}

void ResultsScreen::ShowPostGameScreens() {
    DoYouLikeGamePopup::TryShow();
}

std::unique_ptr<Engine::Object> BuildResultsScreen(const Theme& theme) {
    auto root = WindowRoot("Results");
    root->AddChild(Background(theme));
    root->AddChild(
        Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin), "results_title"));
    auto& column = root->AddChild(MakeSpreadColumn(
        Place::Fill(0, TitleTop + TitleHeight, 0, PlayAgainBottom + theme.ButtonHeight + theme.Gap)));
    auto& layout = *column.GetComponent<SpreadColumn>();

    // The character on its glow; both follow the group as it grows.
    auto& portrait = AddColumnRect(column, "Group", GlowSize, GlowSize);
    portrait.AddChild(Picture(Art::Circle(), Place::Fill()))
        .GetComponent<Engine::Image>()
        ->SetTint(theme.Glass);
    const float inset = (GlowSize - CharacterSize) / 2;
    auto& character = *portrait.AddChild(Picture(Art::Circle(), Place::Fill(inset, inset, inset, inset)))
                           .GetComponent<Engine::Image>();
    layout.Add(portrait, CharacterGrow, true);

    auto& reasonGroup = AddColumnRect(column, "Group", ReasonHeight);
    auto& reason = TextOf(
        reasonGroup.AddChild(Label(theme, TextStyle::Body, Place::TopRow(0, ReasonHeight, theme.Margin))));
    reason.SetWrap(true);
    // The longest reasons (and their translations) take more lines than the box has: the text shrinks
    // rather than running onto the score below.
    reason.GetObject().AddComponent<FitText>(reason, reason.FontSize(), FitText::Lines::Wrapped);
    layout.Add(reasonGroup);

    auto& score = AddColumnRect(column, "Group", StageTop + StageHeight);
    score.AddChild(Label(theme, TextStyle::Caption, Place::Top(0, 960, CaptionHeight), "results_score"));
    ResultsScreen::Parts parts;
    parts.TotalScoreText =
        &TextOf(score.AddChild(Label(theme, TextStyle::Number, Place::Top(ScoreTop, 960, ScoreHeight))));
    parts.StageText =
        &TextOf(score.AddChild(Label(theme, TextStyle::Body, Place::Top(StageTop, 960, StageHeight))));
    parts.StageText->SetTint(theme.TextMuted);
    layout.Add(score);

    auto& tiles = AddColumnRect(column, "Group", 2 * TileHeight + theme.Gap);
    parts.CorrectMovesText = &AddTile(theme, tiles, 0, 0, {});
    parts.MistakesText = &AddTile(theme, tiles, 1, 0, {});
    parts.QuickRounds = &AddTile(theme, tiles, 0, 1, "results_quick_rounds");
    parts.AccurateRounds = &AddTile(theme, tiles, 1, 1, "results_accurate_rounds");
    layout.Add(tiles);

    root->AddComponent<LoseReasonDisplay>(
        LoseReasonDisplay::Parts{CharacterPictures(GameAssets::Get()),
                                 [](const Core::CardIcon& icon) -> const Engine::Sprite* {
                                     return icon.Sprite.empty() ? nullptr : &Art::Asset(icon.Sprite);
                                 },
                                 &character,
                                 &reason,
                                 nullptr,
                                 {}});
    auto& screen = root->AddComponent<ResultsScreen>(parts);

    OnClick(root->AddChild(Button(theme, ButtonStyle::Primary, "results_play_again",
                                  Place::Bottom(PlayAgainBottom, theme.ButtonWidth, theme.ButtonHeight))),
            std::string(ResultsScreen::PlayAgainClickName), [&screen] { screen.PlayAgainClick(); });
    // Buttons to windows this game does not build are left out, so no press leads nowhere; the menu
    // button then takes the whole row.
    // The row's labels at one size: the longer one shrinks to fit, the other follows it.
    const bool leaderboard = HasWindow(ScreenType::Leaderboard);
    const float offset = leaderboard ? (SmallButtonWidth + theme.Gap) / 2 : 0;
    auto& rowLabels = root->AddComponent<SameTextSize>();
    if (leaderboard) {
        Engine::Object& button = root->AddChild(
            Button(theme, ButtonStyle::Secondary, "results_leaderboard",
                   Place::Bottom(SmallButtonsBottom, SmallButtonWidth, theme.ButtonHeight, -offset)));
        rowLabels.Add(TextOf(button));
        OnClick(button, std::string(ResultsScreen::LeaderboardClickName),
                [&screen] { screen.LeaderboardClick(); });
    }
    Engine::Object& menu = root->AddChild(
        Button(theme, ButtonStyle::Secondary, "results_menu",
               Place::Bottom(SmallButtonsBottom, leaderboard ? SmallButtonWidth : theme.ButtonWidth,
                             theme.ButtonHeight, offset)));
    rowLabels.Add(TextOf(menu));
    OnClick(menu, std::string(ResultsScreen::MenuClickName), [&screen] { screen.MenuClick(); });
    if (HasWindow(ScreenType::Share))
        OnClick(root->AddChild(
                    Button(theme, ButtonStyle::Quiet, "results_share", Place::TopRight(24, 24, 380, 100))),
                std::string(ResultsScreen::ShareClickName), [&screen] { screen.ShareClick(); });
    return root;
}

}  // namespace Maivor::UI
