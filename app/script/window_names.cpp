/*
 * Holds the fixed table that ties each window name to its screen or popup type, and looks names up
 * in it.
 */
#include "app/script/window_names.h"

namespace Maivor::App {

using UI::PopupType;
using UI::ScreenType;

const std::vector<WindowName>& WindowNames() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. A screen row leaves Popup at None by default, while a popup row sets Screen to None.
    static const std::vector<WindowName> names = {
        {"Main Screen", ScreenType::MainMenu},
        {"Options", ScreenType::Options},
        {"More Games", ScreenType::MoreGames},
        {"How To Play", ScreenType::HowToPlay},
        {"Player Stats", ScreenType::PlayerStatistics},
        {"Leaderboard", ScreenType::Leaderboard},
        {"Game", ScreenType::Game},
        {"Pre Level", ScreenType::PreLevel},
        {"Post Level", ScreenType::PostLevel},
        {"Results", ScreenType::Results},
        {"Save Me", ScreenType::SaveMe},
        {"Pause", ScreenType::Pause},
        {"Language", ScreenType::Language},
        {"Personalization", ScreenType::Profile},
        {"Feedback Begin", ScreenType::FeedbackBegin},
        {"Feedback End", ScreenType::FeedbackEnd},
        {"Rate Game", ScreenType::Rate},
        {"Authors", ScreenType::Authors},
        {"Status", ScreenType::Status},
        {"Info", ScreenType::Info},
        {"Generic Yes No", ScreenType::None, PopupType::YesNo},
        {"Ask Save Me", ScreenType::None, PopupType::AskSaveMe},
        {"Wait", ScreenType::None, PopupType::Wait},
        {"Do You Like Game", ScreenType::None, PopupType::DoYouLikeGame},
    };
    return names;
}

// The match is exact, including case: "Game" is found, "game" is not. The result is a copy whose
// name still points at a string literal, so it can be kept.
std::optional<WindowName> FindWindow(std::string_view name) {
    for (const WindowName& window : WindowNames())
        if (window.Name == name) return window;
    return std::nullopt;
}

}  // namespace Maivor::App
