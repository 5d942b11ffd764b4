#pragma once
// The default store: one SQLite file in WAL mode. Statements are prepared once and take every outside
// value as a bound parameter. Not thread-safe: the leaderboard service uses it under its lock.
#include <filesystem>
#include <memory>

#include "server/leaderboard_store.h"

struct sqlite3;

namespace Maivor::Server {

class SqliteLeaderboardStore final : public LeaderboardStore {
  public:
    // Opens or creates the database. fullSync: every commit waits for the disk (survives power loss);
    // without it a commit survives a crash of the process but not of the machine.
    explicit SqliteLeaderboardStore(const std::filesystem::path& file, bool fullSync = true);
    ~SqliteLeaderboardStore() override;

    void Begin() override;
    void Commit() override;
    void Rollback() override;
    std::optional<std::int64_t> FindPlayer(const PlayerIdentity& identity) override;
    std::int64_t FindOrAddPlayer(const PlayerIdentity& identity, std::int64_t nowTicks) override;
    bool LinkProvenGoogleId(std::int64_t playerId, const std::string& googleId) override;
    std::optional<ScoreEntry> BestScore(std::int64_t playerId) override;
    void SetBestScore(const ScoreEntry& entry) override;
    std::optional<ScoreEntry> DailyScore(std::int32_t day, std::int64_t playerId) override;
    void SetDailyScore(std::int32_t day, const ScoreEntry& entry) override;
    void SetOneSignalId(std::int64_t playerId, const std::string& id) override;
    std::vector<ScoreEntry> BestScoresOfGoogleIds(std::span<const std::string> googleIds) override;
    std::vector<std::pair<std::int64_t, std::string>> Names(std::span<const std::int64_t> playerIds) override;
    void ForEachBestScore(const std::function<void(const ScoreEntry&)>& visit) override;
    void ForEachDailyScore(std::int32_t day, const std::function<void(const ScoreEntry&)>& visit) override;

    // Adds count players with scores from a fixed pseudo-random sequence, in one transaction (for load
    // tests). Their device ids are "seed-<n>".
    void SeedPlayers(std::int64_t count, std::uint64_t seed, std::int64_t nowTicks);

  private:
    class Statement;
    Statement& Prepare(const char* sql);
    std::optional<std::int64_t> FindIdentity(int kind, const std::string& value);
    void LinkIdentity(int kind, const std::string& value, std::int64_t playerId);

    sqlite3* _db = nullptr;
    struct Cache;
    std::unique_ptr<Cache> _statements;
};

}  // namespace Maivor::Server
