#pragma once
// A store on a Redis server, so the boards outlive any one machine running maivor-server. One Apply is
// one script run, and so is each round trip of a message (SharedMessage): Redis runs a script alone,
// so no other command sees part of its changes, and the script answers only once Redis has them; with
// `appendfsync always` that means on disk. With replicas, waitReplicas > 0 also waits (WAIT, sent in
// the same round trip) until that many replicas hold the changes and fails the write when they do not
// within waitMillis.
//
// The scripts are loaded once (SCRIPT LOAD) and run by their digest (EVALSHA); a Redis that no longer
// holds one (restarted, or a replica that took over) answers NOSCRIPT, and the run is repeated with
// the script's text, which loads it again. Scripts take every value as an argument; their text never
// holds anything from a message.
//
// Keys (all under "maivor:"):
//   player:<id>          hash: created, name, one_signal_id, best_score, best_ticks
//   players              sorted set of every player id (score = id)
//   devices              hash: device id → player id
//   google, google-proven  hashes: platform id → player id, and → 1 once proven
//   alltime              sorted set of best scores
//   daily:<day>          sorted set of one day's best scores; daily:<day>:members hash: player → member
//   days                 set of the days that have a board
// The scripts reach keys they derive from their arguments (the player's hash from the device's player
// id), so every key must be on one Redis node: one primary, with replicas for durability. Redis Cluster
// would spread the keys over nodes and is not supported.
// Commands go over a small pool of connections, opened as they are needed, so messages on different
// threads wait for Redis together rather than one after another; each Redis answer comes before the next
// command of the same operation, so a write is seen by every later read on any connection.
//
// A board entry has the negated score as its score and the member "<ticks, 19 digits>:<player id, 19
// digits>": Redis orders equal scores by member bytes, so ascending order is score descending, then the
// earlier time, then the lower player id, which is the order of RankOrder.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "server/leaderboard_store.h"

struct redisContext;

namespace Maivor::Server {

struct RedisAddress {
    std::string Host;
    int Port = 6379;
    std::string Password;  // sent with AUTH when not empty; never logged
};

// "redis://HOST:PORT" (the port may be left out), or why the text is not one.
Base::Result<RedisAddress> ParseRedisUrl(const std::string& url);

class RedisLeaderboardStore final : public LeaderboardStore, public SharedBoards {
  public:
    // Connects; throws StoreError when Redis does not answer. At most `connections` are open at once.
    explicit RedisLeaderboardStore(RedisAddress address, int waitReplicas = 0, int waitMillis = 1000,
                                   int connections = 32);
    ~RedisLeaderboardStore() override;
    RedisLeaderboardStore(const RedisLeaderboardStore&) = delete;
    RedisLeaderboardStore& operator=(const RedisLeaderboardStore&) = delete;

    void Apply(std::span<const StoreChange> changes) override;
    void ForEachPlayer(const std::function<void(const Player&)>& visit) override;
    void ForEachIdentity(
        const std::function<void(IdentityKind, const std::string&, std::int64_t, bool)>& visit) override;
    void ForEachDailyScore(std::int32_t day, const std::function<void(const ScoreEntry&)>& visit) override;

    SharedBoards* Shared() override { return this; }
    std::size_t Count(std::optional<std::int32_t> day) override;
    std::unique_ptr<SharedMessage> Begin(const PlayerIdentity& caller, std::int64_t nowTicks,
                                         std::int32_t day, std::function<bool()> admitNewPlayer) override;

    // Adds `count` generated players with best scores (load tests), pipelined in batches: the same
    // scores and times as SqliteLeaderboardStore::SeedPlayers, device ids "seed-<n>", fresh player ids.
    // A failure part way leaves the players added so far.
    void SeedPlayers(std::int64_t count, std::uint64_t seed, std::int64_t nowTicks);

  private:
    // A script Redis keeps by its digest.
    struct Script {
        const char* Text = nullptr;
        std::string Digest;
    };
    class Reply;
    class Connection;
    class Message;
    redisContext* Connect();
    redisContext* Take();                 // an idle connection, a new one, or waits for one
    void Release(redisContext* context);  // back to the pool; nullptr: it failed and is closed

    RedisAddress _address;
    int _waitReplicas;
    int _waitMillis;
    int _maxConnections;
    std::mutex _mutex;
    std::condition_variable _released;
    std::vector<redisContext*> _idle;
    int _open = 0;  // connections idle or in use
    Script _apply;
    Script _message;
};

}  // namespace Maivor::Server
