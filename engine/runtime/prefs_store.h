#pragma once
// The engine's stored preferences: text values under text keys in one SQLite file in the user's data
// folder (see data_dir.h). Every write is its own committed transaction, so a process killed at any moment
// leaves every committed value readable at the next start.
//
// Every row carries a checksum of its key and value: a value altered on the disk reads as an error, never
// as altered text (the preference facade then sets that one entry aside, as it does for any unreadable
// entry: it leaves the entries and stays in the file for support).
//
// A damaged file does not stop the game: when the file is not a readable database of ours, Open moves it
// aside (kept beside it as "preferences.db.broken", ".broken2", ... for support), copies every entry that
// still reads with a good checksum into a fresh file, logs an error and goes on. The player keeps what could
// be saved and the game starts; nothing is deleted. Open fails only when no file can be used at all (the
// folder cannot be created, the disk refuses to write, ...); the caller may then run on OpenInMemoryCopy(),
// which keeps the file untouched and serves what it holds for the rest of the run.
//
// Main thread only. Errors are the texts of failed results; values never appear in them.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

struct sqlite3;

namespace Engine {

struct PrefsStatements;  // the prepared statements of one open store

class PrefsStore {
  public:
    static constexpr const char* FileName = "preferences.db";

    // Opens (creating the folder and the file) the store in `folder`, or says why no file can be used.
    static Base::Result<std::unique_ptr<PrefsStore>> Open(const std::filesystem::path& folder);
    // A store kept in memory only; nothing survives the process.
    static std::unique_ptr<PrefsStore> OpenInMemory();
    // A store in memory that starts with every entry of the file in `folder` that still reads with a good
    // checksum (none when there is no readable file). The file is only read, never written.
    static std::unique_ptr<PrefsStore> OpenInMemoryCopy(const std::filesystem::path& folder);

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The value under `key`; no value when the key has no entry. A value damaged on the disk is an error.
    Base::Result<std::optional<std::string>> GetString(std::string_view key);
    Base::Result<void> SetString(std::string_view key, std::string_view value);
    Base::Result<bool> HasKey(std::string_view key);
    // Deleting a key that has no entry succeeds.
    Base::Result<void> DeleteKey(std::string_view key);
    // Moves the entry of `key`, as it is stored, to the entries set aside (table prefs_set_aside, the newest
    // of each key, for support) in one transaction: the key then has no entry. A key without one succeeds.
    Base::Result<void> SetAside(std::string_view key);
    // The value last set aside under `key`, as it was stored; none when there is none (for support tools).
    Base::Result<std::optional<std::string>> GetSetAside(std::string_view key);
    // Every entry, and every entry set aside.
    Base::Result<void> DeleteAll();
    // Every key, in byte order.
    Base::Result<std::vector<std::string>> Keys();

    // The database file; empty for a store in memory.
    const std::filesystem::path& Path() const { return _path; }

  private:
    PrefsStore(sqlite3* db, std::filesystem::path path, std::unique_ptr<PrefsStatements> statements);
    std::string Failure(const char* what, std::optional<std::string_view> key) const;
    std::string Where() const;

    sqlite3* _db;
    std::filesystem::path _path;
    std::unique_ptr<PrefsStatements> _statements;
};

}  // namespace Engine
