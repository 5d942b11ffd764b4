#pragma once
// The boards behind the remote functions. All-time and today's board keep their places in rank indices
// rebuilt from the store at start-up; the friends board is made per call from the friends' best scores.
//
// A message runs whole under one lock and in one store transaction: its calls see each other's effects,
// and its answer is made only after the commit. When anything fails, the transaction is rolled back and
// the indices are put back as they were.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/runtime/clock.h"
#include "framework/utility/json_type.h"
#include "server/leaderboard_store.h"
#include "server/rank_index.h"
#include "shared/leaderboard_player_data.h"
#include "shared/leaderboard_type.h"

namespace Maivor::Server {

using Rows = Denovra::Utility::Array<Ostrane::LeaderboardPlayerData>;

class LeaderboardService {
  public:
    static constexpr std::int32_t MaxSliceCount = 100;

    // time: the clock of the server (not owned), read for "now" and "today" (UTC).
    LeaderboardService(LeaderboardStore& store, Engine::TimeSource& time);

    // Fills the indices from the store.
    void Rebuild();

    // What one message may do; valid only inside RunMessage.
    class Session {
      public:
        std::int64_t NowTicks() const { return _now; }
        // Keeps the best score and the moment it was first reached, on all-time and today's board.
        void SetMyScore(std::int64_t score);
        void SetOneSignalId(const std::string& id);
        // Links a platform id whose sign-in was checked; true when the caller holds it afterwards.
        bool LinkProvenGoogleId(const std::string& googleId);
        // Rows from the zero-based place start on, at most MaxSliceCount.
        Rows Slice(Ostrane::LeaderboardType type, std::span<const std::string> friendIds, std::int32_t start,
                   std::int32_t count);
        Ostrane::LeaderboardPlayerData MyData(Ostrane::LeaderboardType type,
                                              std::span<const std::string> friendIds,
                                              std::int64_t bestLocalScore);
        std::int32_t MaxPlace(Ostrane::LeaderboardType type, std::span<const std::string> friendIds);
        // The caller's id on the server, or none while the caller has never written anything.
        std::optional<std::int64_t> PlayerId() const { return _player; }

      private:
        friend class LeaderboardService;
        Session(LeaderboardService& service, PlayerIdentity caller, std::int64_t now);
        struct Change {
            bool Daily;
            std::optional<RankKey> Old;
            RankKey New;
        };
        RankIndex& Index(Ostrane::LeaderboardType type);
        std::optional<ScoreEntry> Stored(Ostrane::LeaderboardType type);
        std::vector<ScoreEntry> FriendBoard(std::span<const std::string> friendIds);
        Rows MakeRows(const std::vector<RankKey>& keys, std::size_t firstPlace);
        std::string NameOf(std::int64_t playerId);
        void Undo();
        std::int64_t WritingPlayer();

        LeaderboardService& _service;
        PlayerIdentity _caller;
        std::optional<std::int64_t> _player;
        bool _written = false;
        std::int64_t _now;
        std::int32_t _day;
        std::vector<Change> _changes;
    };

    // Runs work for one message of caller. Throws what work or the store throws, after the rollback.
    void RunMessage(const PlayerIdentity& caller, const std::function<void(Session&)>& work);

    std::size_t AllTimeCount();
    // Whether a player has this device id.
    bool KnownDevice(const std::string& deviceId);

  private:
    void RollDay(std::int32_t day);

    LeaderboardStore& _store;
    Engine::TimeSource& _time;
    std::mutex _mutex;
    RankIndex _allTime;
    RankIndex _daily;
    std::int32_t _dailyDay = -1;
};

// Days since 0001-01-01 of UTC ticks.
std::int32_t UtcDay(std::int64_t utcTicks);

}  // namespace Maivor::Server
