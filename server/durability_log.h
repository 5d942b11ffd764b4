#pragma once
// An append-only log of change groups beside the database, so that a commit costs one sequential write
// and one sync instead of a page per changed row. Each group is one record: its length, the CRC-32 of
// its bytes, then its sequence number and its changes in a compact binary form. A record counts only
// when it is whole and its CRC matches, so a record torn by a crash is never applied.
//
// The log lives in numbered files "<base>-log.<n>" of a fixed size, filled with zeros before use, so an
// append changes no file metadata and its sync writes the record's blocks alone (no journal commit of
// the file system). A thread of the log zero-fills the next file while the current one fills up; a full
// file is closed and is deleted once the database holds every record in it. After the last record a
// file holds zeros.
//
// Append is called by one thread, Release by another. One server at a time may open a log: the second
// is refused.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "server/leaderboard_store.h"
#include "server/server_log.h"

namespace Maivor::Server {

struct LoggedGroup {
    std::uint64_t Sequence = 0;
    std::vector<StoreChange> Changes;
};

class DurabilityLog {
  public:
    // sync: every append waits for the disk (fdatasync); fileBytes: the size of each file.
    DurabilityLog(std::filesystem::path base, bool sync, std::size_t fileBytes, ServerLog& log);
    ~DurabilityLog();
    DurabilityLog(const DurabilityLog&) = delete;
    DurabilityLog& operator=(const DurabilityLog&) = delete;

    // Every whole record of the files on disk, in order. Reading stops at the first record that is cut
    // short or fails its CRC: it and everything after it are not trusted. Such a record with nothing but
    // zeros behind it is what a crash in the middle of an append leaves; anything else is damage, and
    // the damaged files are kept under the name "<file>.damaged" for a person to look at. Both are
    // logged.
    std::vector<LoggedGroup> Recover();
    // Deletes the files Recover read (their records are in the database now) and begins a new file;
    // the next append gets sequence next.
    void Start(std::uint64_t next);

    // Appends the changes as one record and returns its sequence once it is durable. Throws StoreError
    // when it cannot be written; the log is then as it was before.
    std::uint64_t Append(std::span<const StoreChange> changes);
    // The database holds every record up to sequence: closed files with nothing newer go.
    void Release(std::uint64_t sequence);
    // The database holds every record: every file goes.
    void ReleaseAll();

    // The record of a group as it stands in a file (for tests that build damaged files).
    static std::string Record(std::uint64_t sequence, std::span<const StoreChange> changes);

  private:
    struct Prepared {
        int Fd = -1;
        std::filesystem::path File;
        std::uint64_t Generation = 0;
        std::size_t Capacity = 0;
    };
    std::filesystem::path FileOf(std::uint64_t generation) const;
    std::vector<std::pair<std::uint64_t, std::filesystem::path>> Files() const;
    // A zero-filled file with its header, durable; throws StoreError.
    Prepared Prepare(std::uint64_t generation, std::size_t capacity) const;
    // Makes the next file (the spare, when it is ready and large enough) the current one.
    void Advance(std::size_t needed);
    // The thread that keeps a spare file ready.
    void PrepareSpares();
    void CloseFile();

    std::filesystem::path _base;
    bool _sync;
    std::size_t _fileBytes;
    ServerLog& _log;

    std::mutex _mutex;  // the file list and the spare, between the threads
    std::condition_variable _spareWanted;
    std::condition_variable _spareReady;
    Prepared _spare;
    std::size_t _wantCapacity = 0;
    std::string _spareError;  // why the last spare could not be made
    bool _stopping = false;
    std::thread _preparer;
    struct Closed {
        std::filesystem::path File;
        std::uint64_t LastSequence;
    };
    std::vector<Closed> _closed;
    std::vector<std::filesystem::path> _recovered;
    int _lock = -1;  // held while the log is open, so only one server uses it
    int _fd = -1;
    std::filesystem::path _file;
    std::uint64_t _generation = 0;
    std::size_t _size = 0;      // where the next record goes
    std::size_t _capacity = 0;  // the size of the current file
    std::uint64_t _next = 1;
    std::string _buffer;
};

}  // namespace Maivor::Server
