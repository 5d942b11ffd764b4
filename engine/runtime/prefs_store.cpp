#include "engine/runtime/prefs_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <initializer_list>
#include <system_error>
#include <utility>

#include "engine/runtime/broken_name.h"
#include "engine/runtime/log.h"

namespace Engine {
namespace {

constexpr const char* InMemoryName = ":memory:";

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

std::string Quoted(std::string_view text) {
    return std::string(1, '"').append(text).append(1, '"');
}

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

class Statement {
  public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* statement) : _statement(statement) {}
    Statement(Statement&& other) noexcept : _statement(std::exchange(other._statement, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept {
        std::swap(_statement, other._statement);
        return *this;
    }
    ~Statement() { sqlite3_finalize(_statement); }
    sqlite3_stmt* Get() const { return _statement; }

  private:
    sqlite3_stmt* _statement = nullptr;
};

// Leaves a statement ready for its next use however the current use ends.
class StatementUse {
  public:
    explicit StatementUse(const Statement& statement) : _statement(statement.Get()) {}
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    int BindText(int index, std::string_view text) {
        return sqlite3_bind_text64(_statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    int BindInt64(int index, std::int64_t value) { return sqlite3_bind_int64(_statement, index, value); }
    int Step() { return sqlite3_step(_statement); }
    std::int64_t ColumnInt64(int column) const { return sqlite3_column_int64(_statement, column); }
    std::string ColumnText(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        return text == nullptr ? std::string() : std::string(text, sqlite3_column_bytes(_statement, column));
    }

  private:
    sqlite3_stmt* _statement;
};

bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

enum class OpenOutcome { Opened, Damaged, Failed };

// Each row carries a checksum of its key and value (FNV-1a, 64 bits), so that a value damaged on the disk
// is reported as unreadable instead of being handed out altered.
std::int64_t Checksum(std::string_view key, std::string_view value) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    const auto mix = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001B3ull;
        }
    };
    const std::string keyLength = std::to_string(key.size()) + ":";
    mix(keyLength);
    mix(key);
    mix(value);
    return static_cast<std::int64_t>(hash);
}

}  // namespace

struct PrefsStatements {
    Statement Get, Set, Has, Delete, DeleteAll, Keys, SetAside, GetSetAside, DeleteAllSetAside;
};

namespace {

// Steps each of `steps` once, in order, with `key` bound to its first parameter when there is one, in one
// write transaction: all of them take effect or none does. `failure` gives the error text; it is asked
// before the rollback, while the database still names the fault.
template <typename FailureText>
Base::Result<void> StepInTransaction(sqlite3* db, std::optional<std::string_view> key,
                                     std::initializer_list<const Statement*> steps,
                                     const FailureText& failure) {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Base::Fail(failure());
    bool done = true;
    for (const Statement* step : steps) {
        StatementUse use(*step);
        done = (!key || use.BindText(1, *key) == SQLITE_OK) && use.Step() == SQLITE_DONE;
        if (!done) break;
    }
    if (!done || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string text = failure();
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return Base::Fail(std::move(text));
    }
    return Base::Success();
}

constexpr const char* CreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL, checksum INTEGER "
    "NOT NULL)";
// Entries that could not be used, kept as they were stored for support: the newest one of each key.
constexpr const char* CreateSetAsideTable =
    "CREATE TABLE IF NOT EXISTS prefs_set_aside (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL, "
    "checksum "
    "INTEGER NOT NULL, set_aside_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)";
constexpr const char* SetSql =
    "INSERT INTO prefs (key, value, checksum) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value, checksum = excluded.checksum";

struct Attempt {
    OpenOutcome Outcome = OpenOutcome::Failed;
    Database Db;
    std::unique_ptr<PrefsStatements> Statements;
    std::string Reason;
};

// Runs a statement that returns at most one text row (a pragma); the row's first column goes to `result`.
int QueryText(sqlite3* db, const char* sql, std::string* result) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const Statement statement(raw);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(raw);
    if (code == SQLITE_ROW) {
        if (result != nullptr) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
            *result = text == nullptr ? std::string() : std::string(text);
        }
        return SQLITE_OK;
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

Attempt Fail(Attempt attempt, int code, const std::string& what) {
    attempt.Outcome = IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    const std::string message = attempt.Db ? sqlite3_errmsg(attempt.Db.get()) : sqlite3_errstr(code);
    attempt.Reason = attempt.Outcome == OpenOutcome::Damaged ? message : what + ": " + message;
    return attempt;
}

Attempt Damaged(Attempt attempt, std::string reason) {
    attempt.Outcome = OpenOutcome::Damaged;
    attempt.Reason = std::move(reason);
    return attempt;
}

Attempt TryOpen(const std::string& name) {
    Attempt attempt;
    const bool inMemory = name == InMemoryName;
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    attempt.Db.reset(raw);
    if (code != SQLITE_OK) return Fail(std::move(attempt), code, "cannot open the file");
    sqlite3* db = attempt.Db.get();
    sqlite3_extended_result_codes(db, 1);
    // Another program (maivor-cli during support) may hold the write lock for a moment.
    sqlite3_busy_timeout(db, 2000);

    // Checks come before anything writes, so a damaged file is moved aside exactly as it was found.
    std::string check;
    code = QueryText(db, "PRAGMA quick_check", &check);
    if (code != SQLITE_OK) return Fail(std::move(attempt), code, "cannot check the file");
    if (check != "ok") return Damaged(std::move(attempt), "the integrity check failed: " + check);
    std::string tableCount;
    code = QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
                     &tableCount);
    if (code != SQLITE_OK) return Fail(std::move(attempt), code, "cannot read the file");
    if (tableCount != "0") {
        code = QueryText(db, "SELECT key, value, checksum FROM prefs LIMIT 0", nullptr);
        // The table exists but has another shape: the file is some other database.
        if ((code & 0xFF) == SQLITE_ERROR)
            return Damaged(std::move(attempt),
                           std::string("it is not a preferences database: ") + sqlite3_errmsg(db));
        if (code != SQLITE_OK) return Fail(std::move(attempt), code, "cannot read the file");
    }

    std::string journalMode;
    code = QueryText(db, "PRAGMA journal_mode=WAL", &journalMode);
    if (code != SQLITE_OK) return Fail(std::move(attempt), code, "cannot set up the file");
    if (!inMemory && journalMode != "wal")
        Log::Warning("Preferences file " + Quoted(name) + " runs in journal mode " + Quoted(journalMode) +
                     " instead of wal");
    // FULL, not NORMAL: with WAL, NORMAL already keeps every commit across a killed process (the commit is
    // in the operating system's hands), but the last commits can roll back when the phone loses power or
    // the system crashes. FULL syncs the log at each commit, so a committed value survives both. Writes
    // are few (a round's end, a changed setting), so one sync each costs nothing the player notices.
    code = QueryText(db, "PRAGMA synchronous=FULL", nullptr);
    if (code != SQLITE_OK) return Fail(std::move(attempt), code, "cannot set up the file");

    for (const char* create : {CreateTable, CreateSetAsideTable}) {
        code = sqlite3_exec(db, create, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return Fail(std::move(attempt), code, "cannot create the table");
    }

    auto statements = std::make_unique<PrefsStatements>();
    const std::pair<Statement*, const char*> sql[] = {
        {&statements->Get, "SELECT value, checksum FROM prefs WHERE key = ?1"},
        {&statements->Set, SetSql},
        {&statements->Has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&statements->Delete, "DELETE FROM prefs WHERE key = ?1"},
        {&statements->DeleteAll, "DELETE FROM prefs"},
        {&statements->SetAside,
         "INSERT OR REPLACE INTO prefs_set_aside (key, value, checksum) SELECT key, value, checksum FROM "
         "prefs "
         "WHERE key = ?1"},
        {&statements->DeleteAllSetAside, "DELETE FROM prefs_set_aside"},
        {&statements->GetSetAside, "SELECT value FROM prefs_set_aside WHERE key = ?1"},
        {&statements->Keys, "SELECT key FROM prefs ORDER BY key"},
    };
    for (const auto& [statement, text] : sql) {
        sqlite3_stmt* prepared = nullptr;
        code = sqlite3_prepare_v3(db, text, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        *statement = Statement(prepared);
        if (code != SQLITE_OK) return Fail(std::move(attempt), code, "cannot prepare the statements");
    }
    attempt.Statements = std::move(statements);
    attempt.Outcome = OpenOutcome::Opened;
    return attempt;
}

// Moves the database and its companion files to `target`; the write-ahead log moves first, so a failure
// never leaves a new database beside an old log.
Base::Result<void> MoveAside(const std::filesystem::path& file, const std::filesystem::path& target) {
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved;
    for (const char* suffix : {"-wal", "-shm", ""}) {
        std::filesystem::path from = file;
        from += suffix;
        std::filesystem::path to = target;
        to += suffix;
        std::error_code error;
        if (*suffix != '\0' && !std::filesystem::exists(from, error)) continue;
        std::filesystem::rename(from, to, error);
        if (error) {
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                std::error_code ignored;
                std::filesystem::rename(it->second, it->first, ignored);
            }
            return Base::Fail("cannot move " + Quoted(Utf8(from)) + " to " + Quoted(Utf8(to)) + ": " +
                              error.message());
        }
        moved.emplace_back(from, to);
    }
    return Base::Success();
}

// "file:" address of `path` for sqlite3_open_v2 with SQLITE_OPEN_URI.
std::string FileUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    for (const char c : Utf8(path)) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char Hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += Hex[static_cast<unsigned char>(c) >> 4];
            uri += Hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri;
}

// Opens a database file for reading only. A file in write-ahead-log mode in a folder that cannot be written
// cannot even be read the usual way (SQLite must create its shared-memory file beside it), so such a file
// is read as immutable: the main file as it is, without the log of a process that never closed it.
Database OpenForReading(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(Utf8(file).c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Database db(raw);
    if (code != SQLITE_OK) return nullptr;
    code = QueryText(db.get(), "SELECT count(*) FROM sqlite_schema", nullptr);
    const int primary = code & 0xFF;
    if (primary != SQLITE_READONLY && primary != SQLITE_CANTOPEN) return db;
    db.reset();
    raw = nullptr;
    code = sqlite3_open_v2((FileUri(file) + "?immutable=1").c_str(), &raw,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    db.reset(raw);
    return code == SQLITE_OK ? std::move(db) : nullptr;
}

// Copies every entry that can still be read from the file `broken` (a damaged file moved aside, or one that
// cannot be written) into the new store, in one transaction, and returns how many entries the new store
// holds. The table is read from both ends, so one damaged page
// in the middle loses only the entries behind it.
int Salvage(const std::filesystem::path& broken, sqlite3* target, const Statement& set) {
    const Database source = OpenForReading(broken);
    if (!source) return 0;
    // Lets a file shorter than its header says still show its schema; nothing is written (read-only).
    sqlite3_exec(source.get(), "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    if (sqlite3_exec(target, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return 0;
    for (const char* sql : {"SELECT key, value, checksum FROM prefs NOT INDEXED ORDER BY rowid",
                            "SELECT key, value, checksum FROM prefs NOT INDEXED ORDER BY rowid DESC"}) {
        sqlite3_stmt* select = nullptr;
        const int prepared = sqlite3_prepare_v2(source.get(), sql, -1, &select, nullptr);
        const Statement selectStatement(select);
        if (prepared != SQLITE_OK) break;
        while (sqlite3_step(select) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            if (key == nullptr || value == nullptr) continue;
            const std::string_view keyText(key, sqlite3_column_bytes(select, 0));
            const std::string_view valueText(value, sqlite3_column_bytes(select, 1));
            const std::int64_t checksum = Checksum(keyText, valueText);
            if (sqlite3_column_int64(select, 2) != checksum) continue;
            StatementUse use(set);
            use.BindText(1, keyText);
            use.BindText(2, valueText);
            use.BindInt64(3, checksum);
            use.Step();
        }
    }
    if (sqlite3_exec(target, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(target, "ROLLBACK", nullptr, nullptr, nullptr);
        return 0;
    }
    std::string count;
    QueryText(target, "SELECT count(*) FROM prefs", &count);
    return std::atoi(count.c_str());
}

}  // namespace

PrefsStore::PrefsStore(sqlite3* db, std::filesystem::path path, std::unique_ptr<PrefsStatements> statements)
    : _db(db), _path(std::move(path)), _statements(std::move(statements)) {}

PrefsStore::~PrefsStore() {
    _statements.reset();  // statements go before their connection
    sqlite3_close_v2(_db);
}

Base::Result<std::unique_ptr<PrefsStore>> PrefsStore::Open(const std::filesystem::path& folder) {
    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);
    if (folderError || !std::filesystem::is_directory(folder, folderError))
        return Base::Fail("Cannot create the data folder " + Quoted(Utf8(folder)) + ": " +
                          (folderError ? folderError.message() : "it is not a folder"));
    const std::filesystem::path file = folder / FileName;
    Attempt attempt = TryOpen(Utf8(file));
    if (attempt.Outcome == OpenOutcome::Damaged) {
        const std::string damage = attempt.Reason;
        attempt = {};  // closes the broken file before it moves
        const std::filesystem::path broken = BrokenName(file, {"-wal"});
        if (Base::Result<void> moved = MoveAside(file, broken); !moved)
            return Base::Fail("Preferences file " + Quoted(Utf8(file)) + " is damaged (" + damage + ") and " +
                              moved.Error());
        attempt = TryOpen(Utf8(file));
        if (attempt.Outcome == OpenOutcome::Opened) {
            const int kept = Salvage(broken, attempt.Db.get(), attempt.Statements->Set);
            Log::Error("Preferences file " + Quoted(Utf8(file)) + " is damaged (" + damage +
                       "); moved it to " + Quoted(Utf8(broken)) + " and kept " + std::to_string(kept) +
                       " readable entries");
        }
    }
    if (attempt.Outcome != OpenOutcome::Opened)
        return Base::Fail("Cannot open the preferences file " + Quoted(Utf8(file)) + ": " + attempt.Reason);
    return std::unique_ptr<PrefsStore>(
        new PrefsStore(attempt.Db.release(), file, std::move(attempt.Statements)));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    Attempt attempt = TryOpen(InMemoryName);
    if (attempt.Outcome != OpenOutcome::Opened) return nullptr;
    return std::unique_ptr<PrefsStore>(
        new PrefsStore(attempt.Db.release(), {}, std::move(attempt.Statements)));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemoryCopy(const std::filesystem::path& folder) {
    Attempt attempt = TryOpen(InMemoryName);
    if (attempt.Outcome != OpenOutcome::Opened) return nullptr;
    std::error_code error;
    if (std::filesystem::is_regular_file(folder / FileName, error))
        Salvage(folder / FileName, attempt.Db.get(), attempt.Statements->Set);
    return std::unique_ptr<PrefsStore>(
        new PrefsStore(attempt.Db.release(), {}, std::move(attempt.Statements)));
}

std::string PrefsStore::Failure(const char* what, std::optional<std::string_view> key) const {
    std::string text = std::string("Cannot ") + what;
    if (key) text.append(" ").append(Quoted(*key));
    return text.append(" in ").append(Where()).append(": ").append(sqlite3_errmsg(_db));
}

std::string PrefsStore::Where() const {
    return _path.empty() ? std::string("the preferences in memory") : Quoted(Utf8(_path));
}

Base::Result<std::optional<std::string>> PrefsStore::GetString(std::string_view key) {
    StatementUse use(_statements->Get);
    if (use.BindText(1, key) != SQLITE_OK) return Base::Fail(Failure("read preference", key));
    switch (use.Step()) {
        case SQLITE_ROW: {
            std::string value = use.ColumnText(0);
            if (use.ColumnInt64(1) != Checksum(key, value))
                return Base::Fail("Cannot read preference " + Quoted(key) + " in " + Where() +
                                  ": the stored value is damaged");
            return std::optional<std::string>(std::move(value));
        }
        case SQLITE_DONE:
            return std::optional<std::string>();
        default:
            return Base::Fail(Failure("read preference", key));
    }
}

Base::Result<void> PrefsStore::SetString(std::string_view key, std::string_view value) {
    StatementUse use(_statements->Set);
    if (use.BindText(1, key) != SQLITE_OK || use.BindText(2, value) != SQLITE_OK ||
        use.BindInt64(3, Checksum(key, value)) != SQLITE_OK || use.Step() != SQLITE_DONE)
        return Base::Fail(Failure("write preference", key));
    return Base::Success();
}

Base::Result<bool> PrefsStore::HasKey(std::string_view key) {
    StatementUse use(_statements->Has);
    if (use.BindText(1, key) != SQLITE_OK) return Base::Fail(Failure("look up preference", key));
    switch (use.Step()) {
        case SQLITE_ROW:
            return true;
        case SQLITE_DONE:
            return false;
        default:
            return Base::Fail(Failure("look up preference", key));
    }
}

Base::Result<void> PrefsStore::DeleteKey(std::string_view key) {
    StatementUse use(_statements->Delete);
    if (use.BindText(1, key) != SQLITE_OK || use.Step() != SQLITE_DONE)
        return Base::Fail(Failure("delete preference", key));
    return Base::Success();
}

Base::Result<void> PrefsStore::SetAside(std::string_view key) {
    return StepInTransaction(_db, key, {&_statements->SetAside, &_statements->Delete},
                             [&] { return Failure("set aside preference", key); });
}

Base::Result<std::optional<std::string>> PrefsStore::GetSetAside(std::string_view key) {
    StatementUse use(_statements->GetSetAside);
    if (use.BindText(1, key) != SQLITE_OK) return Base::Fail(Failure("read the preference set aside", key));
    switch (use.Step()) {
        case SQLITE_ROW:
            return std::optional<std::string>(use.ColumnText(0));
        case SQLITE_DONE:
            return std::optional<std::string>();
        default:
            return Base::Fail(Failure("read the preference set aside", key));
    }
}

Base::Result<void> PrefsStore::DeleteAll() {
    return StepInTransaction(_db, std::nullopt, {&_statements->DeleteAll, &_statements->DeleteAllSetAside},
                             [&] { return Failure("delete all preferences", std::nullopt); });
}

Base::Result<std::vector<std::string>> PrefsStore::Keys() {
    StatementUse use(_statements->Keys);
    std::vector<std::string> keys;
    for (;;) {
        const int code = use.Step();
        if (code == SQLITE_DONE) return keys;
        if (code != SQLITE_ROW) return Base::Fail(Failure("list the preferences", std::nullopt));
        keys.push_back(use.ColumnText(0));
    }
}

}  // namespace Engine
