#pragma once
// The default store: one SQLite file in WAL mode, with a durability log beside it. A commit appends the
// group's changes to the log and syncs it once; a checkpoint thread applies what the log holds to the
// database in large transactions, which also record the last sequence applied, and then lets the log
// drop those records. At start-up the log's whole records newer than that sequence are applied first,
// so nothing acknowledged is lost however the process ended. Statements are prepared once and take
// every outside value as a bound parameter.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "server/durability_log.h"
#include "server/leaderboard_store.h"
#include "server/server_log.h"

struct sqlite3;

namespace Maivor::Server {

struct SqliteStoreSettings {
    // Every commit waits for the disk (survives power loss); without it a commit survives a crash of
    // the process but not of the machine.
    bool FullSync = true;
    // Logged changes go into the database once this many wait, or once the oldest has waited this long.
    std::size_t CheckpointChanges = 500'000;
    std::chrono::milliseconds CheckpointAfter{10000};
    // Commits wait while this many logged changes are not in the database yet, so the memory the log's
    // backlog takes stays bounded when the disk falls behind.
    std::size_t MaxWaitingChanges = 2'000'000;
    std::size_t LogFileBytes = 16u << 20;  // the size of each log file
};

class SqliteLeaderboardStore final : public LeaderboardStore {
  public:
    // Opens or creates the database and applies what its log holds. log: where damage found in the
    // log and failed checkpoints are reported (not owned; none: the engine log).
    explicit SqliteLeaderboardStore(const std::filesystem::path& file, SqliteStoreSettings settings = {},
                                    ServerLog* log = nullptr);
    // Applies everything logged, then closes; the log files go.
    ~SqliteLeaderboardStore() override;

    void Apply(std::span<const StoreChange> changes) override;
    void ForEachPlayer(const std::function<void(const Player&)>& visit) override;
    void ForEachIdentity(
        const std::function<void(IdentityKind, const std::string&, std::int64_t, bool)>& visit) override;
    void ForEachDailyScore(std::int32_t day, const std::function<void(const ScoreEntry&)>& visit) override;

    // Adds count players with scores from a fixed pseudo-random sequence, in one transaction (for load
    // tests). Their device ids are "seed-<n>".
    void SeedPlayers(std::int64_t count, std::uint64_t seed, std::int64_t nowTicks);

  private:
    class Statement;
    Statement& Prepare(const char* sql);
    void Run(const StoreChange& change);
    void LinkIdentity(int kind, const std::string& value, std::int64_t playerId);
    // One transaction: the groups' changes, and the last sequence among them. Under _dbMutex.
    void ApplyToDatabase(const std::deque<LoggedGroup>& groups);
    void Checkpoints();
    // Returns once every logged change is in the database.
    void Drain();

    SqliteStoreSettings _settings;
    ServerLog _ownLog;
    ServerLog& _log;
    std::mutex _dbMutex;  // the connection and its statements
    sqlite3* _db = nullptr;
    struct Cache;
    std::unique_ptr<Cache> _statements;
    std::unique_ptr<DurabilityLog> _durable;

    // Logged groups the database does not hold yet, in sequence order.
    std::mutex _waitingMutex;
    std::condition_variable _waitingChanged;
    std::deque<LoggedGroup> _waiting;
    std::size_t _waitingChanges = 0;
    bool _applying = false;  // the checkpoint thread is writing a batch it took from _waiting
    int _drains = 0;         // readers waiting for everything logged to be in the database
    std::chrono::steady_clock::time_point _oldestWaiting;
    std::string _checkpointError;  // why the last checkpoint failed; empty when it did not
    bool _closing = false;
    std::thread _checkpointer;
};

}  // namespace Maivor::Server
