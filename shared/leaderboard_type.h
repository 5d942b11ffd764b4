#pragma once
// Which leaderboard a call asks for. 8-bit on the wire, written as its number.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/utility/json_type.h"

namespace Ostrane {

enum class LeaderboardType : std::uint8_t { AllTime = 0, Daily = 1, FriendAllTime = 10 };

// The enumeration's name ("FriendAllTime"), or its number for a value that has none.
std::string ToString(LeaderboardType type);
bool IsDefined(LeaderboardType type);

}  // namespace Ostrane

template <>
struct Denovra::Utility::JsonType<Ostrane::LeaderboardType> {
    static constexpr std::string_view Name = "Ostrane.LeaderboardType";
    static constexpr std::string_view Module = "Ostrane";
};
