#pragma once
// The boards behind the remote functions, held in memory: players by device id, platform ids, best
// scores and today's scores beside the all-time and daily rank indices, all read from the store at
// start-up. The friends board is made per call from the friends' best scores.
//
// On a store that several servers share (LeaderboardStore::Shared), nothing is held in memory: every
// read of a message goes to the store, taking the message's writes before it along (SharedMessage), so
// each server sees the others' writes.
//
// No lock is held around a message. Each structure has a lock of its own (the two boards, the platform
// ids, and the players and device ids in shards), taken only for the one look-up or change that
// touches it, so a message that reads waits for no message that writes, only, at most, for one change
// of one structure, a spin of a microsecond or so.
// A message that writes holds the lock of its device's shard for the whole message: the messages of one
// player change its state, and queue those changes for the group committer, one after another, so the
// store takes them in the order the memory did. A message's calls see each other's effects. The group
// committer tells the message once its changes are durable; its answer goes out only then. No caller's
// thread waits for the disk.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/clock.h"
#include "framework/utility/json_type.h"
#include "server/brief_shared_mutex.h"
#include "server/group_commit.h"
#include "server/leaderboard_store.h"
#include "server/rank_index.h"
#include "server/writer_first_mutex.h"
#include "shared/leaderboard_player_data.h"
#include "shared/leaderboard_type.h"

namespace Maivor::Server {

using Rows = Denovra::Utility::Array<Ostrane::LeaderboardPlayerData>;

class LeaderboardService {
  public:
    static constexpr std::int32_t MaxSliceCount = 100;

    // time: the clock of the server (not owned), read for "now" and "today" (UTC).
    LeaderboardService(LeaderboardStore& store, Engine::TimeSource& time);
    ~LeaderboardService();

    // Fills the memory from the store.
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
        std::optional<std::int64_t> PlayerId();

      private:
        friend class LeaderboardService;
        Session(LeaderboardService& service, PlayerIdentity caller, std::int64_t now, bool writes,
                const std::function<bool()>& admitNewPlayer);
        std::optional<ScoreEntry> Stored(Ostrane::LeaderboardType type);
        // The friends' best scores and the caller's (mine) in place order.
        std::vector<ScoreEntry> FriendBoard(std::span<const std::string> friendIds,
                                            std::optional<ScoreEntry>& mine);
        Rows MakeRows(const std::vector<RankKey>& keys, std::size_t firstPlace);
        std::string NameOf(std::int64_t playerId);
        void CheckWriting() const;
        std::int64_t WritingPlayer();
        // The board of type in the shared store: none for all-time, else today.
        std::optional<std::int32_t> SharedBoard(Ostrane::LeaderboardType type) const;
        std::size_t BoardSize(Ostrane::LeaderboardType type);
        std::size_t BoardCountAhead(Ostrane::LeaderboardType type, const RankKey& key);
        std::vector<RankKey> BoardSlice(Ostrane::LeaderboardType type, std::size_t start, std::size_t count);

        LeaderboardService& _service;
        PlayerIdentity _caller;
        std::optional<std::int64_t> _player;
        bool _writes;
        const std::function<bool()>& _admitNewPlayer;
        bool _linked = false;
        std::int64_t _now;
        std::int32_t _day;  // today, for the shared store
        std::vector<StoreChange> _changes;
        std::unique_ptr<SharedMessage> _message;  // on a shared store
        // Names of the players in the rows read from a shared store; none: the player has no name.
        std::unordered_map<std::int64_t, std::optional<std::string>> _names;
    };

    // Runs work for one message of caller; writes: whether it may change anything. durable is called
    // exactly once: with a success once the message's changes are durable (before RunMessage
    // returns when it changed nothing), or with why the message failed; the memory is then read back
    // from the store. It may be called on another thread after RunMessage returned.
    // admitNewPlayer is asked before the message makes a player for its device; when it says no, the
    // message fails having changed nothing. None: every new player is admitted.
    void RunMessage(const PlayerIdentity& caller, bool writes, const std::function<void(Session&)>& work,
                    const GroupCommitter::Done& durable, const std::function<bool()>& admitNewPlayer = {});

    std::size_t AllTimeCount();
    // Whether every message goes to the store, over the network.
    bool OnSharedStore() const { return _shared != nullptr; }

  private:
    struct GoogleLink {
        std::int64_t Player;
        bool Proven;
    };
    struct PlayerState {
        std::optional<ScoreEntry> Best;
        std::optional<std::string> Name;
    };
    static constexpr std::size_t ShardCount = 64;
    // Own cache lines, so that the locks of neighbouring shards do not slow each other down.
    struct alignas(64) DeviceShard {
        std::mutex Writing;  // held by a message of one of these devices that writes, for the whole message
        BriefSharedMutex Mutex;  // guards Devices
        std::unordered_map<std::string, std::int64_t> Devices;
    };
    struct alignas(64) PlayerShard {
        BriefSharedMutex Mutex;
        std::unordered_map<std::int64_t, PlayerState> Players;
    };
    DeviceShard& DeviceShardOf(const std::string& deviceId);
    PlayerShard& PlayerShardOf(std::int64_t playerId);
    std::optional<std::int64_t> FindDevice(const std::string& deviceId);
    std::optional<ScoreEntry> BestOf(std::int64_t playerId);

    // Under _reload, held alone.
    void Load();
    // After a failed commit, on the commit thread: the memory is read back from the store.
    void Recover();
    void RunShared(const PlayerIdentity& caller, bool writes, std::int64_t now,
                   const std::function<void(Session&)>& work, const std::function<bool()>& admitNewPlayer);
    // Moves today's board to day when day is later; under _reload, shared.
    void RollDay(std::int32_t day);

    LeaderboardStore& _store;
    SharedBoards* _shared;
    Engine::TimeSource& _time;
    // Every message holds it shared; reading the memory back from the store holds it alone.
    WriterFirstMutex _reload;
    std::array<DeviceShard, ShardCount> _deviceShards;
    std::array<PlayerShard, ShardCount> _playerShards;
    BriefSharedMutex _googleMutex;
    std::unordered_map<std::string, GoogleLink> _googleIds;
    std::atomic<std::int64_t> _nextPlayerId = 1;
    alignas(64) BriefSharedMutex _allTimeMutex;
    RankIndex _allTime;
    // Today's board: its index, its best scores by player and its day, under one lock.
    alignas(64) BriefSharedMutex _dailyMutex;
    RankIndex _daily;
    std::unordered_map<std::int64_t, ScoreEntry> _today;
    std::atomic<std::int32_t> _dailyDay = -1;
    std::unique_ptr<GroupCommitter> _committer;
};

// Days since 0001-01-01 of UTC ticks.
std::int32_t UtcDay(std::int64_t utcTicks);

}  // namespace Maivor::Server
