/*
 * Stores players, identities and daily scores in SQLite behind a durability log. Apply appends a
 * group of changes to the log and queues it; one background thread later writes the queue into the
 * tables in batches. Each batch also records its last sequence number in log_checkpoint, so the
 * next start replays just the newer groups. _waitingMutex guards the queue with its counters and
 * flags, _dbMutex the connection once the thread runs. The ForEach methods and SeedPlayers call
 * Drain before they touch the tables, so that queued changes are in them first.
 */
#include "server/sqlite_leaderboard_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "server/seed_player_sequence.h"

namespace Maivor::Server {

namespace {

// identities.kind: 0 for a device id, 1 for a platform (Google) id, which the statements write inline.
constexpr int DeviceIdentity = 0;

// Runs at every start, so each statement must leave existing tables alone. The key of identities
// gives a device or platform id at most one player. The key of daily_scores begins with the day,
// so reading or pruning by day follows the key order. The CHECK keeps log_checkpoint to a single
// row.
constexpr const char* Schema = R"(
CREATE TABLE IF NOT EXISTS players (
    id INTEGER PRIMARY KEY,
    name TEXT,
    one_signal_id TEXT,
    best_score INTEGER,
    best_score_ticks INTEGER,
    created_ticks INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS identities (
    kind INTEGER NOT NULL,
    value TEXT NOT NULL,
    player_id INTEGER NOT NULL REFERENCES players(id),
    proven INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (kind, value)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS daily_scores (
    day INTEGER NOT NULL,
    player_id INTEGER NOT NULL REFERENCES players(id),
    score INTEGER NOT NULL,
    ticks INTEGER NOT NULL,
    PRIMARY KEY (day, player_id)
) WITHOUT ROWID;
-- The last durability log record the tables hold.
CREATE TABLE IF NOT EXISTS log_checkpoint (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    sequence INTEGER NOT NULL
);
)";

}  // namespace

// Owns one prepared statement and turns SQLite's failures into StoreError. It must be destroyed
// before its connection is closed.
class SqliteLeaderboardStore::Statement {
  public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        // When preparing fails, SQLite leaves the handle null, so throwing here leaks nothing
        // although the destructor will not run.
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &_statement, nullptr) != SQLITE_OK)
            throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(_statement, index, value));
        return *this;
    }
    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not live until the
        // statement is stepped.
        Check(sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    // True while there is a row.
    bool Step() {
        const int status = sqlite3_step(_statement);
        if (status == SQLITE_ROW) return true;
        if (status == SQLITE_DONE) return false;
        throw StoreError(std::string("database step failed: ") + sqlite3_errmsg(_db));
    }
    // For statements whose rows do not matter: steps to the end, which is also what completes a
    // write.
    void Run() {
        while (Step()) {
        }
    }
    // SQLite reads NULL as 0 here, so a caller that must tell the two apart asks IsNull first.
    std::int64_t Integer(int column) const { return sqlite3_column_int64(_statement, column); }
    bool IsNull(int column) const { return sqlite3_column_type(_statement, column) == SQLITE_NULL; }
    std::string Text(int column) const {
        // The text is fetched before its byte count, since fetching may convert the value and so
        // change its length. A NULL column gives an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)))
                    : std::string();
    }
    // Ready for the next use, whatever happened in this one.
    class Use {
      public:
        explicit Use(Statement& statement) : _statement(statement) {}
        // A reset keeps the bound values, so they are cleared separately. Without the reset, a
        // loop left early by an exception would keep its read open and the cached statement could
        // not take new bindings.
        ~Use() {
            sqlite3_reset(_statement._statement);
            sqlite3_clear_bindings(_statement._statement);
        }
        Statement* operator->() { return &_statement; }

      private:
        // A cached statement shared by whoever asks for the same SQL, so two uses of one text must
        // not overlap.
        Statement& _statement;
    };

  private:
    void Check(int status) {
        if (status != SQLITE_OK) throw StoreError(std::string("cannot bind a value: ") + sqlite3_errmsg(_db));
    }
    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

// The prepared statements by their SQL text, kept for the life of the connection.
struct SqliteLeaderboardStore::Cache {
    std::unordered_map<std::string, std::unique_ptr<Statement>> Statements;
};

namespace {
void Execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is copied before SQLite's buffer is freed; freeing a null message does
        // nothing.
        const std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StoreError("database command failed: " + text);
    }
}
}  // namespace

SqliteLeaderboardStore::SqliteLeaderboardStore(const std::filesystem::path& file,
                                               SqliteStoreSettings settings, ServerLog* log)
    : _settings(settings), _log(log ? *log : _ownLog), _statements(std::make_unique<Cache>()) {
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking of the connection, so the store must let
    // only one thread use it at a time. _dbMutex does that.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the error text and has to be
        // closed. It is null only when SQLite could not allocate it.
        const std::string text = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw StoreError("cannot open the database " + file.string() + ": " + text);
    }
    // The destructor does not run for a constructor that throws, so the handler below has to undo
    // the steps by hand.
    try {
        // Waits up to five seconds for a lock held by another connection before a command fails as
        // busy.
        sqlite3_busy_timeout(_db, 5000);
        Execute(_db, "PRAGMA journal_mode=WAL");
        // A checkpoint's commit must be durable before the log lets go of its records.
        Execute(_db, _settings.FullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        // SQLite's default leaves foreign keys unchecked, and the setting belongs to the
        // connection, so it is made at every open.
        Execute(_db, "PRAGMA foreign_keys=ON");
        // Checkpoints touch rows all over the file: a large cache keeps each page written once a batch.
        Execute(_db, "PRAGMA cache_size=-65536");
        Execute(_db, Schema);
        // Files made before platform ids could be proven: every link they hold is unproven.
        bool hasProven = false;
        // Column 1 of table_info is the column's name. A table just made from Schema already has
        // proven, while CREATE TABLE IF NOT EXISTS adds no column to an older one.
        sqlite3_stmt* columns = nullptr;
        if (sqlite3_prepare_v2(_db, "PRAGMA table_info(identities)", -1, &columns, nullptr) == SQLITE_OK)
            while (sqlite3_step(columns) == SQLITE_ROW)
                hasProven = hasProven || std::string_view(reinterpret_cast<const char*>(
                                             sqlite3_column_text(columns, 1))) == "proven";
        sqlite3_finalize(columns);
        if (!hasProven) Execute(_db, "ALTER TABLE identities ADD COLUMN proven INTEGER NOT NULL DEFAULT 0");

        // Stays 0 for a database without a checkpoint row, so its numbering starts at 1.
        std::uint64_t applied = 0;
        {
            Statement::Use last(Prepare("SELECT sequence FROM log_checkpoint WHERE id = 1"));
            if (last->Step()) applied = static_cast<std::uint64_t>(last->Integer(0));
        }
        _durable = std::make_unique<DurabilityLog>(file, _settings.FullSync, _settings.LogFileBytes, _log);
        std::deque<LoggedGroup> newer;
        // The highest number seen in either the tables or the log. With 7 applied and groups 6 to
        // 9 recovered, 8 and 9 are replayed and the log goes on at 10. A number at or below the
        // applied one would be skipped as already stored at the next start.
        std::uint64_t last = applied;
        for (LoggedGroup& group : _durable->Recover()) {
            last = std::max(last, group.Sequence);
            if (group.Sequence > applied) newer.push_back(std::move(group));
        }
        if (!newer.empty()) {
            // No lock is needed yet: the checkpoint thread does not exist and no caller has the
            // store.
            ApplyToDatabase(newer);
            _log.Info("durability log: applied " + std::to_string(newer.size()) +
                      " logged commits the database did not hold yet");
        }
        _durable->Start(last + 1);
        // Started last, once everything it uses is ready. Nothing after it can throw, so the
        // handler never meets a running thread.
        _checkpointer = std::thread([this] { Checkpoints(); });
    } catch (...) {
        _durable.reset();
        // The statements go before the connection, because SQLite refuses to close one that still
        // has unfinalized statements.
        _statements.reset();
        sqlite3_close(_db);
        throw;
    }
}

// Closing makes the checkpoint thread write what is waiting without regard to its due time. If the
// database refuses that batch, the thread ends after the one try and the log keeps the records.
SqliteLeaderboardStore::~SqliteLeaderboardStore() {
    {
        // The flag is set under the mutex so the thread cannot miss it between its check and its
        // wait.
        const std::lock_guard lock(_waitingMutex);
        _closing = true;
    }
    _waitingChanged.notify_all();
    _checkpointer.join();
    if (_waiting.empty())
        _durable->ReleaseAll();
    else
        _log.Error("durability log: " + std::to_string(_waitingChanges) +
                   " logged changes could not go into the database; they stay in the log for the next start");
    _durable.reset();
    _statements.reset();
    sqlite3_close(_db);
}

// Sleeps until a batch is due and writes it in one transaction. A batch is due when its oldest
// change has waited CheckpointAfter, when CheckpointChanges are waiting, when someone drains, or
// at closing.
void SqliteLeaderboardStore::Checkpoints() {
    std::unique_lock lock(_waitingMutex);
    for (;;) {
        if (_waiting.empty()) {
            if (_closing) return;
            _waitingChanged.wait(lock);
            continue;
        }
        if (!_closing && _drains == 0 && _waitingChanges < _settings.CheckpointChanges) {
            const auto due = _oldestWaiting + _settings.CheckpointAfter;
            if (std::chrono::steady_clock::now() < due) {
                // Any notification also ends this wait, and the loop then weighs all the
                // conditions anew.
                _waitingChanged.wait_until(lock, due);
                continue;
            }
        }
        std::deque<LoggedGroup> batch;
        // Taking the whole queue lets Apply go on filling an empty one while the database works.
        batch.swap(_waiting);
        const std::size_t changes = std::exchange(_waitingChanges, 0);
        // Set in the same locked stretch as the swap, or Drain could find the queue empty and
        // return while this batch is not yet in the tables.
        _applying = true;
        lock.unlock();
        std::string error;
        try {
            const std::lock_guard db(_dbMutex);
            ApplyToDatabase(batch);
        } catch (const std::exception& fault) {
            error = fault.what();
        }
        // Only after the commit may the log let go of these records, since until then they are the
        // only durable copy.
        if (error.empty()) _durable->Release(batch.back().Sequence);
        lock.lock();
        _applying = false;
        if (error.empty()) {
            if (!_checkpointError.empty())
                _log.Info("durability log: the database takes logged changes again");
            _checkpointError.clear();
            _waitingChanged.notify_all();
            continue;
        }
        // The changes stay logged and waiting, in front of anything logged since.
        for (auto it = batch.rbegin(); it != batch.rend(); ++it) _waiting.push_front(std::move(*it));
        // Added rather than assigned, as Apply may have queued more meanwhile: 300 failed changes
        // and 20 new ones make 320.
        _waitingChanges += changes;
        _oldestWaiting = std::chrono::steady_clock::now();
        // A lasting fault is logged once, not at every retry; a different error text is logged
        // again.
        if (_checkpointError != error)
            _log.Error("durability log: the database did not take " + std::to_string(changes) +
                       " logged changes (" + error + "); they stay in the log and are tried again");
        _checkpointError = error;
        // Wakes Drain and Apply, which stop waiting once an error is set and can report it to
        // their callers.
        _waitingChanged.notify_all();
        if (_closing) return;
        // The predicate looks only at closing, so notifications from Apply or Drain cannot shorten
        // the second between tries.
        _waitingChanged.wait_for(lock, std::chrono::seconds(1), [&] { return _closing; });
        if (_closing) return;
    }
}

// Returns once the queue is empty and no batch is being written. While the last batch has failed,
// it throws at once instead of waiting for the next try.
void SqliteLeaderboardStore::Drain() {
    std::unique_lock lock(_waitingMutex);
    // A count rather than a flag, so one caller finishing does not cancel the hurry of another.
    ++_drains;
    _waitingChanged.notify_all();
    _waitingChanged.wait(lock, [&] { return (_waiting.empty() && !_applying) || !_checkpointError.empty(); });
    --_drains;
    if (!_waiting.empty() || _applying)
        throw StoreError("the database does not take the logged changes: " + _checkpointError);
}

// The caller must have the connection to itself. If preparing throws, the slot stays empty and the
// next call tries again.
SqliteLeaderboardStore::Statement& SqliteLeaderboardStore::Prepare(const char* sql) {
    auto& slot = _statements->Statements[sql];
    if (!slot) slot = std::make_unique<Statement>(_db, sql);
    return *slot;
}

// Returns when the log has the changes, not the tables, which follow with a later batch. An error
// from the log leaves nothing queued.
void SqliteLeaderboardStore::Apply(std::span<const StoreChange> changes) {
    if (changes.empty()) return;
    {
        std::unique_lock lock(_waitingMutex);
        // Holds writers back while the database lags. The limit is checked before the group is
        // added, so one group may pass it: with a limit of 1000 and 999 waiting, a group of 5
        // still goes in.
        _waitingChanged.wait(lock, [&] {
            return _waitingChanges < _settings.MaxWaitingChanges || !_checkpointError.empty() || _closing;
        });
        // Thrown before the append, so a refused group is not in the log either.
        if (_waitingChanges >= _settings.MaxWaitingChanges)
            throw StoreError("the database falls behind the durability log: " + _checkpointError);
    }
    const std::uint64_t sequence = _durable->Append(changes);
    const std::lock_guard lock(_waitingMutex);
    const bool first = _waiting.empty();
    if (first) _oldestWaiting = std::chrono::steady_clock::now();
    // The span belongs to the caller, so the queue takes its own copy of the changes.
    _waiting.push_back({sequence, {changes.begin(), changes.end()}});
    // Wakes the thread for the first group, which starts the clock, and for the group that crosses
    // the threshold. With a threshold of 100, going from 98 to 103 notifies and going from 103 to
    // 108 does not.
    const std::size_t before = std::exchange(_waitingChanges, _waitingChanges + changes.size());
    if (first || (before < _settings.CheckpointChanges && _waitingChanges >= _settings.CheckpointChanges))
        _waitingChanged.notify_all();
}

// The changes and the new checkpoint number share one transaction, so a crash leaves both or
// neither. Otherwise a replay could repeat a plain INSERT, which fails on its key, or skip changes
// the tables lack.
void SqliteLeaderboardStore::ApplyToDatabase(const std::deque<LoggedGroup>& groups) {
    if (groups.empty()) return;
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the batch.
    Execute(_db, "BEGIN IMMEDIATE");
    try {
        for (const LoggedGroup& group : groups)
            for (const StoreChange& change : group.Changes) Run(change);
        Statement::Use mark(
            Prepare("INSERT INTO log_checkpoint (id, sequence) VALUES (1, ?1) "
                    "ON CONFLICT (id) DO UPDATE SET sequence = excluded.sequence"));
        mark->Bind(1, static_cast<std::int64_t>(groups.back().Sequence)).Run();
        Execute(_db, "COMMIT");
    } catch (...) {
        // Some errors make SQLite roll back by itself, and then there is no transaction left to
        // end. The result is ignored so the first error is the one that reaches the caller.
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Writes one change inside the caller's transaction. Decisions such as whether a score is better
// were made before; SetBest and SetDaily overwrite without comparing.
void SqliteLeaderboardStore::Run(const StoreChange& change) {
    using Kind = StoreChange::Kind;
    switch (change.What) {
        case Kind::AddPlayer: {
            Statement::Use add(Prepare("INSERT INTO players (id, created_ticks) VALUES (?1, ?2)"));
            add->Bind(1, change.PlayerId).Bind(2, change.Ticks).Run();
            return;
        }
        case Kind::LinkDevice:
            LinkIdentity(DeviceIdentity, change.Text, change.PlayerId);
            return;
        // The first claim stands, and its link is unproven by the column's default. A later claim
        // of the same id changes nothing.
        case Kind::ClaimGoogleId: {
            Statement::Use claim(Prepare(
                "INSERT INTO identities (kind, value, player_id) VALUES (1, ?1, ?2) ON CONFLICT DO NOTHING"));
            claim->Bind(1, change.Text).Bind(2, change.PlayerId).Run();
            return;
        }
        // Proof beats a mere claim but not an earlier proof. If player 5 claimed an id and player
        // 8 proves it, the link moves to 8; when player 9 proves it later, the WHERE leaves the
        // row with 8.
        case Kind::ProveGoogleId: {
            Statement::Use link(
                Prepare("INSERT INTO identities (kind, value, player_id, proven) VALUES (1, ?1, ?2, 1) "
                        "ON CONFLICT (kind, value) DO UPDATE SET player_id = excluded.player_id, proven = 1 "
                        "WHERE proven = 0"));
            link->Bind(1, change.Text).Bind(2, change.PlayerId).Run();
            return;
        }
        case Kind::SetBest: {
            Statement::Use set(
                Prepare("UPDATE players SET best_score = ?2, best_score_ticks = ?3 WHERE id = ?1"));
            set->Bind(1, change.Entry.PlayerId).Bind(2, change.Entry.Score).Bind(3, change.Entry.Ticks).Run();
            return;
        }
        case Kind::SetDaily: {
            Statement::Use set(Prepare(
                "INSERT INTO daily_scores (day, player_id, score, ticks) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT (day, player_id) DO UPDATE SET score = excluded.score, ticks = excluded.ticks"));
            set->Bind(1, change.Day)
                .Bind(2, change.Entry.PlayerId)
                .Bind(3, change.Entry.Score)
                .Bind(4, change.Entry.Ticks)
                .Run();
            return;
        }
        case Kind::SetOneSignalId: {
            Statement::Use set(Prepare("UPDATE players SET one_signal_id = ?2 WHERE id = ?1"));
            set->Bind(1, change.PlayerId).Bind(2, change.Text).Run();
            return;
        }
        // The given day itself is kept: day 100 removes 99 and earlier.
        case Kind::PruneDaily: {
            Statement::Use prune(Prepare("DELETE FROM daily_scores WHERE day < ?1"));
            prune->Bind(1, change.Day).Run();
            return;
        }
    }
}

// A plain INSERT: an id that is already linked, or a player who does not exist, throws and so
// undoes the caller's whole transaction.
void SqliteLeaderboardStore::LinkIdentity(int kind, const std::string& value, std::int64_t playerId) {
    Statement::Use link(Prepare("INSERT INTO identities (kind, value, player_id) VALUES (?1, ?2, ?3)"));
    link->Bind(1, kind).Bind(2, value).Bind(3, playerId).Run();
}

// visit runs with _dbMutex held, so a slow one holds up checkpoints. It must not call back into
// the store: a nested Drain could wait for a batch that itself waits for this mutex.
void SqliteLeaderboardStore::ForEachPlayer(const std::function<void(const Player&)>& visit) {
    Drain();
    const std::lock_guard db(_dbMutex);
    Statement::Use all(Prepare("SELECT id, best_score, best_score_ticks, name FROM players"));
    while (all->Step()) {
        Player player;
        player.Id = all->Integer(0);
        // A player without a score has NULL here and gets no Best, which keeps them apart from one
        // whose score is 0.
        if (!all->IsNull(1)) player.Best = ScoreEntry{player.Id, all->Integer(1), all->Integer(2)};
        if (!all->IsNull(3)) player.Name = all->Text(3);
        visit(player);
    }
}

void SqliteLeaderboardStore::ForEachIdentity(
    const std::function<void(IdentityKind, const std::string&, std::int64_t, bool)>& visit) {
    Drain();
    const std::lock_guard db(_dbMutex);
    Statement::Use all(Prepare("SELECT kind, value, player_id, proven FROM identities"));
    // The stored number is cast as it is, so the values of IdentityKind must match the column: 0
    // for a device, 1 for a platform id.
    while (all->Step())
        visit(static_cast<IdentityKind>(all->Integer(0)), all->Text(1), all->Integer(2),
              all->Integer(3) != 0);
}

void SqliteLeaderboardStore::ForEachDailyScore(std::int32_t day,
                                               const std::function<void(const ScoreEntry&)>& visit) {
    Drain();
    const std::lock_guard db(_dbMutex);
    Statement::Use all(Prepare("SELECT player_id, score, ticks FROM daily_scores WHERE day = ?1"));
    all->Bind(1, day);
    while (all->Step()) visit({all->Integer(0), all->Integer(1), all->Integer(2)});
}

// Writes straight to the tables, past the log, in one transaction: either all the players are
// added or none. The device ids count up from seed-0, so a database that already holds them
// refuses a second seeding.
void SqliteLeaderboardStore::SeedPlayers(std::int64_t count, std::uint64_t seed, std::int64_t nowTicks) {
    // SQLite picks the ids of the new players here, so queued players, whose ids are already
    // fixed, must be in the table first.
    Drain();
    const std::lock_guard db(_dbMutex);
    Execute(_db, "BEGIN IMMEDIATE");
    try {
        SeedPlayerSequence players(seed, nowTicks);
        for (std::int64_t n = 0; n < count; ++n) {
            const SeedPlayerSequence::Player player = players.Next();
            Statement::Use add(Prepare(
                "INSERT INTO players (best_score, best_score_ticks, created_ticks) VALUES (?1, ?2, ?2)"));
            add->Bind(1, player.Score).Bind(2, player.Ticks).Run();
            // The row id is read right after the insert it belongs to, before another insert could
            // replace it.
            LinkIdentity(DeviceIdentity, "seed-" + std::to_string(n), sqlite3_last_insert_rowid(_db));
        }
        Execute(_db, "COMMIT");
    } catch (...) {
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace Maivor::Server
