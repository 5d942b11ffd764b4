/*
 * Lists the states of a game; only Playing accepts actions and runs the clock.
 */
#pragma once
#include <cstdint>
#include <string_view>

namespace Maivor::Core {

enum class GameState : std::int32_t {
    Playing = 0,
    WonRound = 1,
    WonWholeGame = 2,
    LostByTime = 3,
    LostByAction = 4
};

std::string_view ToString(GameState state);

}  // namespace Maivor::Core
