/*
 * Names and checks leaderboard types. The enumeration has gaps and any byte can be cast to it, so
 * a value such as 5 is undefined and prints as "5".
 */
#include "shared/leaderboard_type.h"

namespace Ostrane {

bool IsDefined(LeaderboardType type) {
    return type == LeaderboardType::AllTime || type == LeaderboardType::Daily ||
           type == LeaderboardType::FriendAllTime;
}

std::string ToString(LeaderboardType type) {
    switch (type) {
        case LeaderboardType::AllTime:
            return "AllTime";
        case LeaderboardType::Daily:
            return "Daily";
        case LeaderboardType::FriendAllTime:
            return "FriendAllTime";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace Ostrane
