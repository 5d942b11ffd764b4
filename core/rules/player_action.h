/*
 * Defines what a player can do and how an act ends, with fixed 32-bit values and conversions to
 * and from names.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace Maivor::Core {

enum class PlayerAction : std::int32_t { Click = 0, Shake = 1, Sing = 2 };
enum class GameActResult : std::int32_t { NoAction = 0, Success = 1, Fail = 2 };

std::string_view ToString(PlayerAction action);
std::string_view ToString(GameActResult result);
std::optional<PlayerAction> ParsePlayerAction(std::string_view name);

}  // namespace Maivor::Core
