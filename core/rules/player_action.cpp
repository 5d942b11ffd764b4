/*
 * Converts player actions and act results to names, and action names back to values. Parsing
 * compares against ToString, so the two directions cannot drift apart.
 */
#include "core/rules/player_action.h"

namespace Maivor::Core {

std::string_view ToString(PlayerAction action) {
    switch (action) {
        case PlayerAction::Click:
            return "Click";
        case PlayerAction::Shake:
            return "Shake";
        case PlayerAction::Sing:
            return "Sing";
    }
    // Reached only by a value outside the enum, such as one cast from a bad integer.
    return "";
}

std::string_view ToString(GameActResult result) {
    switch (result) {
        case GameActResult::NoAction:
            return "NoAction";
        case GameActResult::Success:
            return "Success";
        case GameActResult::Fail:
            return "Fail";
    }
    return "";
}

std::optional<PlayerAction> ParsePlayerAction(std::string_view name) {
    // A new action must be added to this list as well as to the switch, or its name will not
    // parse.
    for (auto action : {PlayerAction::Click, PlayerAction::Shake, PlayerAction::Sing})
        if (ToString(action) == name) return action;
    return std::nullopt;
}

}  // namespace Maivor::Core
