/*
 * Translates window types to their names, and screen names back to types, through two tables
 * indexed by the enumerator's number.
 */
#include "ui/window_types.h"

#include <array>

namespace Maivor::UI {
namespace {

// Entry i names the enumerator of value i, so the order must follow ScreenType; the 22 entries
// cover None = 0 to Info = 21.
constexpr std::array<std::string_view, 22> ScreenNames = {
    "None",        "MainMenu", "Options",  "MoreGames", "HowToPlay",     "PlayerStatistics",
    "Leaderboard", "Game",     "PreLevel", "PostLevel", "Results",       "Share",
    "SaveMe",      "Pause",    "Language", "Profile",   "FeedbackBegin", "FeedbackEnd",
    "Rate",        "Authors",  "Status",   "Info"};

constexpr std::array<std::string_view, 6> PopupNames = {"None",      "Ok",   "YesNo",
                                                        "AskSaveMe", "Wait", "DoYouLikeGame"};

}  // namespace

std::string_view ScreenTypeName(ScreenType type) {
    // A negative value becomes a huge index here, so one comparison rejects both ends of the
    // range.
    const auto index = static_cast<std::size_t>(type);
    return index < ScreenNames.size() ? ScreenNames[index] : std::string_view{};
}

std::string_view PopupTypeName(PopupType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < PopupNames.size() ? PopupNames[index] : std::string_view{};
}

// The match is exact, case included: "Game" gives Game, while "game" gives None, just as "None"
// does.
ScreenType ParseScreenType(std::string_view name) {
    for (std::size_t i = 0; i < ScreenNames.size(); ++i)
        if (ScreenNames[i] == name) return static_cast<ScreenType>(i);
    return ScreenType::None;
}

}  // namespace Maivor::UI
