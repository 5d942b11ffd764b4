#pragma once
// Where players and scores are kept. The server needs only this much of a store, so a larger deployment
// can put a distributed store behind the same interface. Every failure throws StoreError; the caller
// rolls the transaction back and answers nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "server/rank_index.h"

namespace Maivor::Server {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Who sends a message. A player is known by the device id alone: the client makes it at install and
// the server never shows it to anyone, so it is the player's secret. The platform game service's id is
// public (friends lists carry it) and never identifies a sender: a message only offers it as the key
// under which friends boards find the player, and it is taken only while no other player holds it.
struct PlayerIdentity {
    std::optional<std::string> DeviceId;
    std::optional<std::string> GoogleId;
    bool Empty() const { return !DeviceId && !GoogleId; }
};

struct ScoreEntry {
    std::int64_t PlayerId = 0;
    std::int64_t Score = 0;
    std::int64_t Ticks = 0;  // UTC ticks of the moment the score was first reached
    RankKey Key() const { return {Score, Ticks, PlayerId}; }
    bool operator==(const ScoreEntry&) const = default;
};

class LeaderboardStore {
  public:
    virtual ~LeaderboardStore() = default;

    // One transaction per message: what happens between Begin and Commit is kept whole or not at all.
    // Commit returns once the data is durable.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;

    // The player of the device id; none without one.
    virtual std::optional<std::int64_t> FindPlayer(const PlayerIdentity& identity) = 0;
    // The player of the device id, made when there is none. A platform id that no player holds yet is
    // recorded for it, unproven; one that another player holds stays with that player.
    virtual std::int64_t FindOrAddPlayer(const PlayerIdentity& identity, std::int64_t nowTicks) = 0;
    // A platform id whose sign-in the server has checked: it moves to this player from an unproven
    // holder, and stays where it is when another player proved it first. True when the player holds it.
    virtual bool LinkProvenGoogleId(std::int64_t playerId, const std::string& googleId) = 0;

    virtual std::optional<ScoreEntry> BestScore(std::int64_t playerId) = 0;
    virtual void SetBestScore(const ScoreEntry& entry) = 0;
    // Best scores of one UTC day (days since 0001-01-01).
    virtual std::optional<ScoreEntry> DailyScore(std::int32_t day, std::int64_t playerId) = 0;
    virtual void SetDailyScore(std::int32_t day, const ScoreEntry& entry) = 0;
    virtual void SetOneSignalId(std::int64_t playerId, const std::string& id) = 0;

    // Best scores of the players linked to these platform ids (players without a score left out).
    virtual std::vector<ScoreEntry> BestScoresOfGoogleIds(std::span<const std::string> googleIds) = 0;
    // Display names of those players that have one.
    virtual std::vector<std::pair<std::int64_t, std::string>> Names(
        std::span<const std::int64_t> playerIds) = 0;

    // For rebuilding the rank indices at start-up.
    virtual void ForEachBestScore(const std::function<void(const ScoreEntry&)>& visit) = 0;
    virtual void ForEachDailyScore(std::int32_t day, const std::function<void(const ScoreEntry&)>& visit) = 0;
};

}  // namespace Maivor::Server
