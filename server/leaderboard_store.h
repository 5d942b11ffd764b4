#pragma once
// Where players and scores are kept. The server holds everything it answers from in memory and uses the
// store only to read it all back at start-up and to make its changes durable, in groups: one Apply is
// one transaction and returns once the changes are durable. The server needs only this much of a store,
// so a larger deployment can put a distributed store behind the same interface. Every failure throws
// StoreError.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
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
};

struct ScoreEntry {
    std::int64_t PlayerId = 0;
    std::int64_t Score = 0;
    std::int64_t Ticks = 0;  // UTC ticks of the moment the score was first reached
    RankKey Key() const { return {Score, Ticks, PlayerId}; }
    bool operator==(const ScoreEntry&) const = default;
};

enum class IdentityKind { Device = 0, Google = 1 };

// One change to make durable.
struct StoreChange {
    enum class Kind {
        AddPlayer,       // PlayerId, Ticks (created)
        LinkDevice,      // Text (device id) → PlayerId
        ClaimGoogleId,   // Text → PlayerId, unproven, unless someone holds it
        ProveGoogleId,   // Text → PlayerId, proven, unless it is proven already
        SetBest,         // Entry
        SetDaily,        // Day, Entry
        SetOneSignalId,  // PlayerId, Text
        PruneDaily,      // every daily score of a day before Day
    };
    Kind What = Kind::AddPlayer;
    std::int64_t PlayerId = 0;
    std::int64_t Ticks = 0;
    std::int32_t Day = 0;
    std::string Text;
    ScoreEntry Entry;
};

class SharedBoards;

class LeaderboardStore {
  public:
    virtual ~LeaderboardStore() = default;

    // A store that several servers share answers every message itself (see SharedBoards); none when
    // the server answers from its memory.
    virtual SharedBoards* Shared() { return nullptr; }

    // Makes the changes durable, all or none, in their order.
    virtual void Apply(std::span<const StoreChange> changes) = 0;

    // For filling the memory at start-up.
    struct Player {
        std::int64_t Id = 0;
        std::optional<ScoreEntry> Best;
        std::optional<std::string> Name;
    };
    virtual void ForEachPlayer(const std::function<void(const Player&)>& visit) = 0;
    virtual void ForEachIdentity(const std::function<void(IdentityKind kind, const std::string& value,
                                                          std::int64_t playerId, bool proven)>& visit) = 0;
    // Best scores of one UTC day (days since 0001-01-01).
    virtual void ForEachDailyScore(std::int32_t day, const std::function<void(const ScoreEntry&)>& visit) = 0;
};

// One message's work on a store that several servers share. Its writes wait in it until a read needs an
// answer or the message ends (Finish), and then go to the store together with that read, in one
// round trip that the store runs atomically: every read sees the message's own writes and the others'
// writes made so far, and the writes are made in the order asked for, each only where it betters what
// is stored. The caller's player is found from its device id on the store at each round trip, and the
// message's first write makes it when there is none and admitted (claiming the platform id the message offers
// while nobody holds it). A board is the all-time board (day none) or one day's board.
class SharedMessage {
  public:
    virtual ~SharedMessage() = default;

    // Writes; the message must name a device.
    // Keeps the score, reached now, on the all-time board and on the message's day's board.
    virtual void SetScore(std::int64_t score) = 0;
    virtual void SetOneSignalId(const std::string& id) = 0;
    // True when the player holds the platform id afterwards.
    virtual bool LinkProvenGoogleId(const std::string& googleId) = 0;

    // Reads.
    // The caller's player, or none while the device has none.
    virtual std::optional<std::int64_t> Player() = 0;
    virtual std::size_t Count(std::optional<std::int32_t> day) = 0;
    struct Row {
        RankKey Key;
        std::optional<std::string> Name;
    };
    virtual std::vector<Row> Slice(std::optional<std::int32_t> day, std::size_t start, std::size_t count) = 0;
    // All that the caller's own row needs, read at once: the player's entry and name (none without a
    // player), the board's size, the entries before the stored entry and before `local` (a
    // RankKey::Hypothetical one).
    struct CallerRank {
        std::optional<ScoreEntry> Stored;
        std::optional<std::string> Name;
        std::size_t Count = 0;
        std::size_t StoredAhead = 0;  // when Stored
        std::size_t LocalAhead = 0;
    };
    virtual CallerRank RankOf(std::optional<std::int32_t> day, const RankKey& local) = 0;
    // The all-time entries of the players who hold these platform ids (a friend listed twice stands
    // twice; ids nobody holds and players without a score are left out), and the caller's own.
    struct Friends {
        std::vector<Row> Entries;
        std::optional<Row> Mine;
    };
    virtual Friends FriendEntries(std::span<const std::string> googleIds) = 0;

    // Makes the writes still waiting; the message's changes are all on the store once it returns.
    virtual void Finish() = 0;
};

// The boards of a store that several servers use at once: every read goes to the store, so a server
// sees the writes of the others at once, and every write is made there within the message.
class SharedBoards {
  public:
    virtual ~SharedBoards() = default;
    virtual std::size_t Count(std::optional<std::int32_t> day) = 0;
    // The work of one message of caller, made at nowTicks on the board of day. admitNewPlayer is asked
    // before the message makes a player (none: every new player is admitted); when it says no, the
    // write throws StoreError and the store holds nothing of the message.
    virtual std::unique_ptr<SharedMessage> Begin(const PlayerIdentity& caller, std::int64_t nowTicks,
                                                 std::int32_t day, std::function<bool()> admitNewPlayer) = 0;
};

}  // namespace Maivor::Server
