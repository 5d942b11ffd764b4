#pragma once
// The kinds of short menu sounds. The numbers are stored in the sound configuration's names and must not
// change.
#include <optional>
#include <string_view>

namespace Maivor::Common {

enum class MenuSoundType {
    NextScreen = 0,    // a button leads forward
    Close = 1,         // a button closes or leaves
    TimerWarning = 2,  // the round's time falls to the warning threshold
    GameLost = 3,      // play ends in a loss
    RuleChanged = 4,   // the rule in force changes during a round
    WindowShown = 5,   // never played
    WindowHidden = 6,  // a window starts hiding
    GameWon = 7,       // a round is won
};

inline constexpr int MenuSoundTypeCount = 8;

std::string_view MenuSoundTypeName(MenuSoundType type);
// The kind of that name ("NextScreen"), or none.
std::optional<MenuSoundType> ParseMenuSoundType(std::string_view name);

}  // namespace Maivor::Common
