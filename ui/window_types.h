#pragma once
// The kinds of screens and popups. The numbers select a window in the window catalog and are stable.
#include <string_view>

namespace Maivor::UI {

enum class ScreenType {
    None = 0,
    MainMenu = 1,
    Options = 2,
    MoreGames = 3,
    HowToPlay = 4,
    PlayerStatistics = 5,
    Leaderboard = 6,
    Game = 7,
    PreLevel = 8,
    PostLevel = 9,
    Results = 10,
    Share = 11,
    SaveMe = 12,
    Pause = 13,
    Language = 14,
    Profile = 15,
    FeedbackBegin = 16,
    FeedbackEnd = 17,
    Rate = 18,
    Authors = 19,
    Status = 20,
    Info = 21,
};

enum class PopupType {
    None = 0,
    Ok = 1,
    YesNo = 2,
    AskSaveMe = 3,
    Wait = 4,
    DoYouLikeGame = 5,
};

// The enumerator's name ("MainMenu"), or "" for a value outside the enumeration.
std::string_view ScreenTypeName(ScreenType type);
std::string_view PopupTypeName(PopupType type);
// The screen of that enumerator name; None when there is none.
ScreenType ParseScreenType(std::string_view name);

}  // namespace Maivor::UI
