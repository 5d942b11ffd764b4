#pragma once
// One row of a leaderboard as the server sends it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "framework/utility/json_type.h"

namespace Ostrane {

struct LeaderboardPlayerData {
    std::optional<std::string> Name;
    std::int64_t Score = 0;
    // Place in the list, from 1; for the local player's own row, where the list shows the player.
    std::int32_t Position = 0;
    // For the local player's own row, where the server's list holds the player.
    std::int32_t RealPosition = 0;
    // A built-in icon's name or a picture's address.
    std::optional<std::string> PictureURL;
    std::int64_t Id = 0;

    bool operator==(const LeaderboardPlayerData&) const = default;
};

}  // namespace Ostrane

template <>
struct Denovra::Utility::JsonType<Ostrane::LeaderboardPlayerData> {
    using T = Ostrane::LeaderboardPlayerData;
    static constexpr std::string_view Name = "Ostrane.LeaderboardPlayerData";
    static constexpr std::string_view Module = "Ostrane";
    static constexpr auto Members = std::make_tuple(
        Field("Name", &T::Name), Field("Score", &T::Score), Field("Position", &T::Position),
        Field("RealPosition", &T::RealPosition), Field("PictureURL", &T::PictureURL), Field("Id", &T::Id));
};
