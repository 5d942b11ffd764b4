/*
 * Converts menu sound kinds to names and back through one table.
 */
#include "ui/common/menu_sound_type.h"

#include <array>

namespace Maivor::Common {
namespace {

// The order must follow the enum's numbers: GameLost is 3 and stands at index 3.
constexpr std::array<std::string_view, MenuSoundTypeCount> Names = {
    "NextScreen",  "Close",       "TimerWarning", "GameLost",
    "RuleChanged", "WindowShown", "WindowHidden", "GameWon"};

}  // namespace

std::string_view MenuSoundTypeName(MenuSoundType type) {
    const auto index = static_cast<std::size_t>(type);
    // A negative value wraps to a huge index and gives "Unknown" too.
    return index < Names.size() ? Names[index] : std::string_view("Unknown");
}

std::optional<MenuSoundType> ParseMenuSoundType(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<MenuSoundType>(i);
    return std::nullopt;
}

}  // namespace Maivor::Common
