/*
 * Pairs each window type that can be built with its builder function in two constant tables and
 * derives the rest from them. ScreenCatalog and PopupCatalog give views of the tables, HasWindow
 * searches them by type, and WindowCatalog turns each row into an object template for the screen
 * manager. One row is therefore enough for a type to count as present and to get its template.
 */
#include "ui/window_catalog.h"

#include "ui/kit/theme.h"
#include "ui/page_flipper.h"
#include "ui/popups/ask_save_me_popup.h"
#include "ui/popups/do_you_like_game_popup.h"
#include "ui/popups/wait_popup.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/screens/authors_screen.h"
#include "ui/screens/feedback_begin_screen.h"
#include "ui/screens/feedback_end_screen.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/how_to_play_screen.h"
#include "ui/screens/info_screen.h"
#include "ui/screens/language_screen.h"
#include "ui/screens/leaderboard_screen.h"
#include "ui/screens/main_screen.h"
#include "ui/screens/more_games_screen.h"
#include "ui/screens/options_screen.h"
#include "ui/screens/pause_screen.h"
#include "ui/screens/post_level_screen.h"
#include "ui/screens/pre_level_screen.h"
#include "ui/screens/profile_screen.h"
#include "ui/screens/rate_game_screen.h"
#include "ui/screens/results_screen.h"
#include "ui/screens/save_me_screen.h"
#include "ui/screens/statistics_screen.h"
#include "ui/screens/status_screen.h"

namespace Maivor::UI {
namespace {

// One row per window, kept one per line so that rows added side by side merge cleanly.
// clang-format off
constexpr ScreenRow Screens[] = {
    {ScreenType::MainMenu, &BuildMainScreen},
    {ScreenType::PreLevel, &BuildPreLevelScreen},
    {ScreenType::PostLevel, &BuildPostLevelScreen},
    {ScreenType::Results, &BuildResultsScreen},
    {ScreenType::Game, &BuildGameScreen},
    {ScreenType::Profile, &BuildProfileScreen},
    {ScreenType::Pause, &BuildPauseScreen},
    {ScreenType::SaveMe, &BuildSaveMeScreen},
    {ScreenType::Options, &BuildOptionsScreen},
    {ScreenType::Status, &BuildStatusScreen},
    {ScreenType::HowToPlay, &BuildHowToPlayScreen},
    {ScreenType::Info, &BuildInfoScreen},
    {ScreenType::Authors, &BuildAuthorsScreen},
    {ScreenType::Language, &BuildLanguageScreen},
    {ScreenType::MoreGames, &BuildMoreGamesScreen},
    {ScreenType::PlayerStatistics, &BuildStatisticsScreen},
    {ScreenType::Rate, &BuildRateGameScreen},
    {ScreenType::FeedbackBegin, &BuildFeedbackBeginScreen},
    {ScreenType::FeedbackEnd, &BuildFeedbackEndScreen},
    {ScreenType::Leaderboard, &BuildLeaderboardScreen},
};

// Rows are found by their Type and not by position, so their order is free. A type should appear
// once: WindowCatalog adds a template for each row and does not look for duplicates.
constexpr PopupRow Popups[] = {
    {PopupType::Ok, &BuildOkPopup},
    {PopupType::YesNo, &BuildYesNoPopup},
    {PopupType::AskSaveMe, &BuildAskSaveMePopup},
    {PopupType::Wait, &BuildWaitPopup},
    {PopupType::DoYouLikeGame, &BuildDoYouLikeGamePopup},
};
// clang-format on

}  // namespace

// The table has static storage, so the view stays valid for the whole run.
std::span<const ScreenRow> ScreenCatalog() {
    return Screens;
}

std::span<const PopupRow> PopupCatalog() {
    return Popups;
}

// ScreenType::None and ScreenType::Share have no row, so both give false.
bool HasWindow(ScreenType type) {
    for (const ScreenRow& row : Screens)
        if (row.Type == type) return true;
    return false;
}

// Among the popup types only None has no row and gives false.
bool HasWindow(PopupType type) {
    for (const PopupRow& row : Popups)
        if (row.Type == type) return true;
    return false;
}

ScreenManagerConfig WindowCatalog(const Theme& theme) {
    ScreenManagerConfig config;
    // The page flipper has no window type, so it stands outside the tables and gets a template of
    // its own.
    config.PageFlipperTemplate = Engine::ObjectTemplate([&theme] { return BuildPageFlipper(theme); });
    // The lambda copies the row's function pointer but captures theme by reference, so each
    // template calls its own builder while all of them share the caller's one theme.
    for (const ScreenRow& row : Screens)
        config.ScreenTemplates.push_back(
            {row.Type, Engine::ObjectTemplate([&theme, build = row.Build] { return build(theme); })});
    for (const PopupRow& row : Popups)
        config.PopupTemplates.push_back(
            {row.Type, Engine::ObjectTemplate([&theme, build = row.Build] { return build(theme); })});
    return config;
}

}  // namespace Maivor::UI
