/*
 * Turns groups of store changes into checksummed records, appends them to files filled with zeros
 * beforehand and reads them back after a restart. The order of calls is constructor, Recover,
 * Start, then Append, while Release drops files the database has caught up with. The current file
 * (_fd, _size, _capacity, _next) belongs to the appending thread and has no lock; _mutex guards
 * what crosses threads, such as the spare file, the closed files and the stop flag. PrepareSpares
 * makes the next file on its own thread and hands it to Advance through _spare.
 */
#include "server/durability_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "shared/utils.h"

namespace Maivor::Server {

namespace {

constexpr char Magic[8] = {'M', 'V', 'R', 'L', 'O', 'G', '1', '\n'};
constexpr std::size_t RecordHeaderBytes = 8;  // length, CRC-32
// No group comes near this; a larger length is damage, not a record.
constexpr std::uint32_t MaxRecordBytes = 256u << 20;

// Reads errno when called, so it has to run before another system call can replace the value.
std::string SystemError(const std::string& what, const std::filesystem::path& file) {
    return what + " " + file.string() + ": " + std::strerror(errno);
}

// Lowest byte first, whatever the machine's own order: 300 becomes the bytes 44, 1, 0, 0.
void Put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void Put64(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Reads little-endian fields from a record's bytes; any read past the end fails the whole record.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}
    bool Ok() const { return _ok; }
    bool AtEnd() const { return _at == _bytes.size(); }
    // A failed read returns 0, leaves _at where it was and makes all later reads fail, so a caller
    // can read several fields and ask Ok once at the end.
    std::uint64_t Unsigned(int bytes) {
        if (!_ok || _bytes.size() - _at < static_cast<std::size_t>(bytes)) {
            _ok = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(_bytes[_at + i])) << (8 * i);
        _at += static_cast<std::size_t>(bytes);
        return value;
    }
    std::int64_t Signed64() { return static_cast<std::int64_t>(Unsigned(8)); }
    // The length is checked against the bytes left before the text is copied, so a damaged length
    // cannot cause a large allocation.
    std::string Text() {
        const auto length = static_cast<std::size_t>(Unsigned(4));
        if (!_ok || _bytes.size() - _at < length) {
            _ok = false;
            return {};
        }
        std::string text(_bytes.substr(_at, length));
        _at += length;
        return text;
    }

  private:
    std::string_view _bytes;
    std::size_t _at = 0;
    bool _ok = true;
};

using Kind = StoreChange::Kind;

// Each kind keeps only the fields it uses.
void PutChange(std::string& out, const StoreChange& change) {
    // The kind is stored as its enumerator's number, so reordering Kind would change the meaning
    // of files already written. An AddPlayer takes 1 + 8 + 8 = 17 bytes, a LinkDevice with a text
    // of 10 bytes 1 + 8 + 4 + 10 = 23. ReadChange must read the fields in the same order.
    out.push_back(static_cast<char>(change.What));
    const auto text = [&] {
        Put32(out, static_cast<std::uint32_t>(change.Text.size()));
        out += change.Text;
    };
    const auto entry = [&] {
        Put64(out, static_cast<std::uint64_t>(change.Entry.PlayerId));
        Put64(out, static_cast<std::uint64_t>(change.Entry.Score));
        Put64(out, static_cast<std::uint64_t>(change.Entry.Ticks));
    };
    switch (change.What) {
        case Kind::AddPlayer:
            Put64(out, static_cast<std::uint64_t>(change.PlayerId));
            Put64(out, static_cast<std::uint64_t>(change.Ticks));
            return;
        case Kind::LinkDevice:
        case Kind::ClaimGoogleId:
        case Kind::ProveGoogleId:
        case Kind::SetOneSignalId:
            Put64(out, static_cast<std::uint64_t>(change.PlayerId));
            text();
            return;
        case Kind::SetBest:
            entry();
            return;
        case Kind::SetDaily:
            Put32(out, static_cast<std::uint32_t>(change.Day));
            entry();
            return;
        case Kind::PruneDaily:
            Put32(out, static_cast<std::uint32_t>(change.Day));
            return;
    }
}

std::optional<StoreChange> ReadChange(Reader& in) {
    StoreChange change;
    const auto kind = in.Unsigned(1);
    // PruneDaily is taken as the last kind: one added after it is refused until this bound moves.
    // A failed read gives 0, passes this test and is caught by Ok below.
    if (kind > static_cast<std::uint64_t>(Kind::PruneDaily)) return std::nullopt;
    change.What = static_cast<Kind>(kind);
    const auto entry = [&] {
        change.Entry.PlayerId = in.Signed64();
        change.Entry.Score = in.Signed64();
        change.Entry.Ticks = in.Signed64();
        // SetBest and SetDaily store the player once, inside the entry, so the change's own field
        // is filled from there.
        change.PlayerId = change.Entry.PlayerId;
    };
    switch (change.What) {
        case Kind::AddPlayer:
            change.PlayerId = in.Signed64();
            change.Ticks = in.Signed64();
            break;
        case Kind::LinkDevice:
        case Kind::ClaimGoogleId:
        case Kind::ProveGoogleId:
        case Kind::SetOneSignalId:
            change.PlayerId = in.Signed64();
            change.Text = in.Text();
            break;
        case Kind::SetBest:
            entry();
            break;
        case Kind::SetDaily:
            change.Day = static_cast<std::int32_t>(in.Unsigned(4));
            entry();
            break;
        case Kind::PruneDaily:
            change.Day = static_cast<std::int32_t>(in.Unsigned(4));
            break;
    }
    if (!in.Ok()) return std::nullopt;
    return change;
}

// Reads what Record put behind the header: 8 bytes of sequence, 4 of count, then the changes. One
// unreadable change, or bytes left over at the end, drops the whole group.
std::optional<LoggedGroup> ReadGroup(std::string_view payload) {
    Reader in(payload);
    LoggedGroup group;
    group.Sequence = in.Unsigned(8);
    const auto count = in.Unsigned(4);
    // Every change takes at least one byte, so a count beyond the bytes left is damage.
    if (!in.Ok() || count > payload.size()) return std::nullopt;
    group.Changes.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        auto change = ReadChange(in);
        if (!change) return std::nullopt;
        group.Changes.push_back(std::move(*change));
    }
    if (!in.AtEnd()) return std::nullopt;
    return group;
}

std::uint32_t Crc(std::string_view bytes) {
    return Ostrane::Utils::Crc32({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Syncing a file does not promise that its name in the folder is durable, so the folder is synced
// too. A base without a folder part has an empty parent path, which means the current folder.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

DurabilityLog::DurabilityLog(std::filesystem::path base, bool sync, std::size_t fileBytes, ServerLog& log)
    : _base(std::move(base)), _sync(sync), _fileBytes(std::max<std::size_t>(fileBytes, 4096)), _log(log) {
    // Two servers appending to one log would each take the other's records for their own.
    const std::filesystem::path lockFile = _base.string() + "-log.lock";
    // The lock belongs to the open descriptor, not to the file's existence: the system drops it
    // when the process ends, so a lock file left behind does not block the next start.
    _lock = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_lock < 0) throw StoreError(SystemError("cannot open", lockFile));
    // LOCK_NB makes a second server fail at once instead of waiting. A constructor that throws
    // gets no destructor call, so the descriptor is closed by hand.
    if (::flock(_lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(_lock);
        throw StoreError("the database " + _base.string() +
                         " is in use by another server: stop that one first (or give this one its own --db)");
    }
}

// The preparing thread is joined first; after that _spare can be used without the lock. The spare
// holds no records and is deleted, while the current and the closed files stay for the next
// Recover.
DurabilityLog::~DurabilityLog() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _spareWanted.notify_all();
    if (_preparer.joinable()) _preparer.join();
    if (_spare.Fd >= 0) {
        ::close(_spare.Fd);
        std::error_code ignored;
        std::filesystem::remove(_spare.File, ignored);
    }
    CloseFile();
    ::close(_lock);
}

std::filesystem::path DurabilityLog::FileOf(std::uint64_t generation) const {
    return _base.string() + "-log." + std::to_string(generation);
}

// Lists the log files in the order they were begun. The pairs sort by number, so file 9 comes
// before file 10, which sorting by name would reverse.
std::vector<std::pair<std::uint64_t, std::filesystem::path>> DurabilityLog::Files() const {
    std::vector<std::pair<std::uint64_t, std::filesystem::path>> files;
    const std::filesystem::path folder = _base.has_parent_path() ? _base.parent_path() : ".";
    const std::string prefix = _base.filename().string() + "-log.";
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = item.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::uint64_t generation = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        // The whole rest of the name must be a number: "7" is taken, "7.damaged" stops early, and
        // the "lock" of the lock file has no digits.
        const auto [end, fault] = std::from_chars(first, last, generation);
        if (fault != std::errc() || end != last || first == last) continue;  // "*.damaged" and the like
        files.emplace_back(generation, item.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Leaves room for the 8 header bytes, builds the payload behind them and fills the header in last,
// when length and CRC are known. One AddPlayer gives a payload of 8 + 4 + 17 = 29 bytes and a
// record of 37.
std::string DurabilityLog::Record(std::uint64_t sequence, std::span<const StoreChange> changes) {
    std::string record(RecordHeaderBytes, '\0');
    Put64(record, sequence);
    Put32(record, static_cast<std::uint32_t>(changes.size()));
    for (const StoreChange& change : changes) PutChange(record, change);
    const std::string_view payload = std::string_view(record).substr(RecordHeaderBytes);
    std::string header;
    Put32(header, static_cast<std::uint32_t>(payload.size()));
    Put32(header, Crc(payload));
    record.replace(0, RecordHeaderBytes, header);
    return record;
}

namespace {
bool AllZero(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}
}  // namespace

// Collects the groups to return and, in _recovered, the files Start is to delete. After the first
// fault trusted stays false, and later files with content are set aside, since applying them could
// skip changes they build on.
std::vector<LoggedGroup> DurabilityLog::Recover() {
    std::vector<LoggedGroup> groups;
    const auto files = Files();
    bool trusted = true;
    const auto keepDamaged = [](const std::filesystem::path& file) {
        std::error_code ignored;
        std::filesystem::rename(file, file.string() + ".damaged", ignored);
    };
    for (const auto& [generation, file] : files) {
        // Files that are not applied count too, so that Start begins at a number above all of
        // them.
        _generation = std::max(_generation, generation);
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.eof() && in.fail()) throw StoreError("cannot read the durability log " + file.string());
        const bool hasHeader =
            bytes.size() >= sizeof Magic && std::memcmp(bytes.data(), Magic, sizeof Magic) == 0;
        const bool empty = hasHeader ? AllZero(std::string_view(bytes).substr(sizeof Magic)) : AllZero(bytes);
        if (empty) {
            // A file made ready for appends that never came (or begun by a crash before its header).
            _recovered.push_back(file);
            continue;
        }
        if (!trusted) {
            keepDamaged(file);
            _log.Error("durability log " + file.string() + ": not applied, as it follows a damaged record; " +
                       "kept as " + file.filename().string() + ".damaged");
            continue;
        }
        std::size_t at = sizeof Magic;
        std::string fault;         // why reading stopped before the zeros after the last record
        std::size_t faultEnd = 0;  // where the bytes of the faulty record end
        if (!hasHeader) {
            fault = "it does not begin like a durability log";
            at = 0;
            faultEnd = bytes.size();
        }
        while (fault.empty() && at < bytes.size()) {
            const std::string_view rest = std::string_view(bytes).substr(at);
            Reader header(rest);
            const auto length = static_cast<std::uint32_t>(header.Unsigned(4));
            const auto crc = static_cast<std::uint32_t>(header.Unsigned(4));
            // A header of zeros ends the records only when everything behind it is zero too;
            // otherwise the zero length is reported as a fault below.
            if (header.Ok() && length == 0 && crc == 0 && AllZero(rest)) break;  // the end of the records
            // The length may itself be damaged, so the end is capped by MaxRecordBytes and by the
            // file. With at = 45 and a length of 29 it is 45 + 8 + 29 = 82.
            faultEnd =
                at + std::min<std::size_t>(rest.size(), RecordHeaderBytes + std::min(length, MaxRecordBytes));
            // Ok is tested first because it proves that rest has at least 8 bytes, without which
            // the subtraction would wrap.
            if (!header.Ok() || rest.size() - RecordHeaderBytes < length) {
                fault = "a record cut short";
                break;
            }
            if (length > MaxRecordBytes || length == 0) {
                fault = "a record length of " + std::to_string(length) + " bytes";
                break;
            }
            const std::string_view payload = rest.substr(RecordHeaderBytes, length);
            if (Crc(payload) != crc) {
                fault = "a record whose CRC does not match";
                break;
            }
            auto group = ReadGroup(payload);
            // Sequences must rise from record to record, across files too. Gaps pass: after 5 a 7
            // is taken, but a second 5 is a fault.
            if (!group || (!groups.empty() && group->Sequence <= groups.back().Sequence)) {
                fault = "a record that cannot be read";
                break;
            }
            groups.push_back(std::move(*group));
            at += RecordHeaderBytes + length;
        }
        if (fault.empty()) {
            _recovered.push_back(file);
            continue;
        }
        trusted = false;
        if (AllZero(std::string_view(bytes).substr(faultEnd))) {
            // Only zeros behind it: the append a crash interrupted.
            _log.Warning("durability log " + file.string() + ": dropped " + fault + " at byte " +
                         std::to_string(at) + " (an append interrupted by a crash); every record before it " +
                         "is kept");
            _recovered.push_back(file);
            continue;
        }
        keepDamaged(file);
        _log.Error("durability log " + file.string() + ": damaged at byte " + std::to_string(at) + " (" +
                   fault +
                   "); the records before it are applied, the ones after it are not; the file is kept as " +
                   file.filename().string() + ".damaged");
    }
    return groups;
}

// To be called once: assigning a new thread over a running one would end the program. Files
// renamed by Recover are not in _recovered and stay on disk.
void DurabilityLog::Start(std::uint64_t next) {
    _next = next;
    for (const auto& file : _recovered) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    _recovered.clear();
    // Advance waits for a spare, so the thread that makes one has to run first.
    _preparer = std::thread([this] { PrepareSpares(); });
    Advance(0);
}

DurabilityLog::Prepared DurabilityLog::Prepare(std::uint64_t generation, std::size_t capacity) const {
    Prepared prepared{-1, FileOf(generation), generation, capacity};
    const int fd = ::open(prepared.File.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw StoreError(SystemError("cannot create the durability log", prepared.File));
    // Zeros written out, not a hole or a reserved range: either would change the file's metadata when
    // a record first lands on it.
    const std::string zeros(1u << 20, '\0');
    bool written = WriteAll(fd, std::string_view(Magic, sizeof Magic));
    // The capacity includes the header: 4096 means 8 bytes of Magic and 4088 zeros.
    for (std::size_t at = sizeof Magic; written && at < capacity; at += zeros.size())
        written = WriteAll(fd, std::string_view(zeros).substr(0, std::min(zeros.size(), capacity - at)));
    if (!written || ::fdatasync(fd) != 0) {
        const std::string why = SystemError("cannot write the durability log", prepared.File);
        ::close(fd);
        std::error_code ignored;
        std::filesystem::remove(prepared.File, ignored);
        throw StoreError(why);
    }
    // The new file's name must be durable before a record in it is acknowledged.
    SyncFolder(prepared.File.parent_path());
    prepared.Fd = fd;
    return prepared;
}

// Nothing about the current file changes until the spare is in hand, so an exception from here
// leaves the log as it was.
void DurabilityLog::Advance(std::size_t needed) {
    // A record too large for a normal file gets a larger one: with _fileBytes 4096 and a record of
    // 10000 bytes, 10008 are asked for.
    const std::size_t capacity = std::max(_fileBytes, sizeof Magic + needed);
    Prepared next;
    {
        std::unique_lock lock(_mutex);
        // Normally the spare is ready and this takes no time.
        while (_spare.Fd < 0 || _spare.Capacity < capacity) {
            // The error is handed over once and cleared, so the next call asks for a new attempt
            // instead of meeting the old failure again.
            if (!_spareError.empty()) throw StoreError(std::exchange(_spareError, {}));
            _wantCapacity = std::max(_wantCapacity, capacity);
            _spareWanted.notify_all();
            _spareReady.wait(lock);
        }
        next = std::exchange(_spare, Prepared{});
        // The waiting record goes to the new file. If it is number 51, the old file ends at 50:
        // Release(50) deletes it, Release(49) does not. On the call from Start there is no old
        // file to add.
        if (_fd >= 0) _closed.push_back({_file, _next - 1});
        _generation = next.Generation;
        _wantCapacity = _fileBytes;
    }
    _spareWanted.notify_all();
    CloseFile();
    _fd = next.Fd;
    _file = next.File;
    _size = sizeof Magic;
    _capacity = next.Capacity;
}

void DurabilityLog::PrepareSpares() {
    std::unique_lock lock(_mutex);
    for (;;) {
        // Wakes to stop, or when the spare is missing or smaller than wanted. An error that
        // Advance has not collected yet holds it back.
        _spareWanted.wait(lock, [&] {
            return _stopping || (_spareError.empty() && (_spare.Fd < 0 || _spare.Capacity < _wantCapacity));
        });
        if (_stopping) return;
        if (_spare.Fd >= 0) {  // too small for a record waiting: made again, larger
            ::close(_spare.Fd);
            std::error_code ignored;
            std::filesystem::remove(_spare.File, ignored);
            _spare = {};
        }
        // _generation moves on when Advance takes a spare, so a spare made again gets the same
        // number and file name; the old one is therefore removed first.
        const std::uint64_t generation = _generation + 1;
        const std::size_t capacity = std::max(_fileBytes, _wantCapacity);
        // Filling a file is slow, and Release must not wait for it. If a larger capacity is wanted
        // meanwhile, the condition above sees it on the next round and the spare is made again.
        lock.unlock();
        Prepared spare;
        std::string error;
        try {
            spare = Prepare(generation, capacity);
        } catch (const StoreError& fault) {
            error = fault.what();
        }
        lock.lock();
        _spare = spare;
        _spareError = error;
        if (!error.empty()) _log.Warning("durability log: " + error);
        _spareReady.notify_all();
        // After a failure the next file is tried once a commit needs it.
        if (!error.empty()) _spareWanted.wait(lock, [&] { return _stopping || _spareError.empty(); });
    }
}

// The -1 makes a second call do nothing and tells Append that no file is open.
void DurabilityLog::CloseFile() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

// _size and _next move only at the end, after the write and any sync succeeded, so a failed append
// leaves its place and its sequence number to the next one.
std::uint64_t DurabilityLog::Append(std::span<const StoreChange> changes) {
    if (_fd < 0) throw StoreError("the durability log cannot be written since an earlier failure");
    const std::uint64_t sequence = _next;
    _buffer = Record(sequence, changes);
    // A record that does not fit leaves zeros behind it: recovery reads on in the next file.
    if (_size + _buffer.size() > _capacity) Advance(_buffer.size());
    bool written = true;
    for (std::size_t at = 0; written && at < _buffer.size();) {
        const ssize_t count =
            ::pwrite(_fd, _buffer.data() + at, _buffer.size() - at, static_cast<off_t>(_size + at));
        if (count < 0 && errno == EINTR) continue;
        written = count > 0;
        if (written) at += static_cast<std::size_t>(count);
    }
    if (!written || (_sync && ::fdatasync(_fd) != 0)) {
        // The message is built before the repair below, whose calls can replace errno.
        const std::string why = SystemError("cannot append to the durability log", _file);
        // Zeros back over the record, so that nothing written later stands behind a torn one.
        const std::string zeros(_buffer.size(), '\0');
        if (::pwrite(_fd, zeros.data(), zeros.size(), static_cast<off_t>(_size)) !=
                static_cast<ssize_t>(zeros.size()) ||
            (_sync && ::fdatasync(_fd) != 0))
            CloseFile();  // the file may end in a torn record now: nothing more is taken
        throw StoreError(why);
    }
    _size += _buffer.size();
    ++_next;
    return sequence;
}

// Picks the files under the lock but deletes them outside it, so that Advance does not wait for
// the deletions.
void DurabilityLog::Release(std::uint64_t sequence) {
    std::vector<std::filesystem::path> gone;
    {
        const std::lock_guard lock(_mutex);
        const auto kept = std::stable_partition(_closed.begin(), _closed.end(),
                                                [&](const Closed& c) { return c.LastSequence > sequence; });
        for (auto it = kept; it != _closed.end(); ++it) gone.push_back(it->File);
        _closed.erase(kept, _closed.end());
    }
    for (const auto& file : gone) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
}

// No sequence exceeds UINT64_MAX, so Release drops every closed file. _fd and _file are then
// changed without the lock, so no Append may be running; a later one throws because _fd is -1.
void DurabilityLog::ReleaseAll() {
    Release(UINT64_MAX);
    CloseFile();
    std::error_code ignored;
    if (!_file.empty()) std::filesystem::remove(_file, ignored);
    _file.clear();
}

}  // namespace Maivor::Server
