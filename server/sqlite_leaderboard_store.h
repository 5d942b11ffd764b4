#pragma once
// The default store: one SQLite file in WAL mode. Statements are prepared once and take every outside
// value as a bound parameter. Not thread-safe: the leaderboard service's committer is its one user.
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "server/leaderboard_store.h"

struct sqlite3;

namespace Maivor::Server {

class SqliteLeaderboardStore final : public LeaderboardStore {
  public:
    // Opens or creates the database. fullSync: every commit waits for the disk (survives power loss);
    // without it a commit survives a crash of the process but not of the machine.
    explicit SqliteLeaderboardStore(const std::filesystem::path& file, bool fullSync = true);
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

    void Checkpoints(const std::filesystem::path& file);

    sqlite3* _db = nullptr;
    // The write-ahead log is copied into the database on a thread of its own, so the syncs of a
    // checkpoint never hold up a commit.
    std::mutex _checkpointMutex;
    std::condition_variable _checkpointWake;
    bool _closing = false;
    std::thread _checkpointer;
    struct Cache;
    std::unique_ptr<Cache> _statements;
};

}  // namespace Maivor::Server
