#include "server/leaderboard_service.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "framework/utility/time_span.h"

namespace Maivor::Server {

using Ostrane::LeaderboardPlayerData;
using Ostrane::LeaderboardType;
using Kind = StoreChange::Kind;

namespace {
StoreChange Change(Kind what, std::int64_t player, std::string text = {}) {
    StoreChange change;
    change.What = what;
    change.PlayerId = player;
    change.Text = std::move(text);
    return change;
}
StoreChange ScoreChange(Kind what, const ScoreEntry& entry, std::int32_t day = 0) {
    StoreChange change;
    change.What = what;
    change.PlayerId = entry.PlayerId;
    change.Entry = entry;
    change.Day = day;
    return change;
}

// A message that may not make its player; it has changed nothing.
struct NewPlayerRefused : StoreError {
    NewPlayerRefused() : StoreError("no new player may be made now") {}
};

std::int32_t Place(std::size_t countAhead) {
    return static_cast<std::int32_t>(
        std::min<std::size_t>(countAhead + 1, std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

std::int32_t UtcDay(std::int64_t utcTicks) {
    return static_cast<std::int32_t>(utcTicks / Denovra::Utility::TimeSpan::TicksPerDay);
}

LeaderboardService::LeaderboardService(LeaderboardStore& store, Engine::TimeSource& time)
    : _store(store),
      _shared(store.Shared()),
      _time(time),
      _committer(std::make_unique<GroupCommitter>(store, [this] { Recover(); })) {}

LeaderboardService::~LeaderboardService() = default;

LeaderboardService::DeviceShard& LeaderboardService::DeviceShardOf(const std::string& deviceId) {
    return _deviceShards[std::hash<std::string>()(deviceId) % ShardCount];
}

LeaderboardService::PlayerShard& LeaderboardService::PlayerShardOf(std::int64_t playerId) {
    return _playerShards[static_cast<std::uint64_t>(playerId) % ShardCount];
}

std::optional<std::int64_t> LeaderboardService::FindDevice(const std::string& deviceId) {
    DeviceShard& shard = DeviceShardOf(deviceId);
    const std::shared_lock lock(shard.Mutex);
    const auto it = shard.Devices.find(deviceId);
    return it == shard.Devices.end() ? std::nullopt : std::optional(it->second);
}

std::optional<ScoreEntry> LeaderboardService::BestOf(std::int64_t playerId) {
    PlayerShard& shard = PlayerShardOf(playerId);
    const std::shared_lock lock(shard.Mutex);
    const auto it = shard.Players.find(playerId);
    return it == shard.Players.end() ? std::nullopt : it->second.Best;
}

void LeaderboardService::Rebuild() {
    if (_shared) return;
    const std::unique_lock lock(_reload);
    Load();
}

void LeaderboardService::Load() {
    for (DeviceShard& shard : _deviceShards) shard.Devices.clear();
    for (PlayerShard& shard : _playerShards) shard.Players.clear();
    _googleIds.clear();
    _today.clear();
    _allTime.Clear();
    _daily.Clear();
    std::int64_t next = 1;
    std::size_t players = 0;
    _store.ForEachPlayer([&](const LeaderboardStore::Player& player) {
        PlayerShardOf(player.Id).Players[player.Id] = {player.Best, player.Name};
        if (player.Best) _allTime.Insert(player.Best->Key());
        next = std::max(next, player.Id + 1);
        ++players;
    });
    _nextPlayerId = next;
    std::size_t devices = 0;
    _store.ForEachIdentity(
        [&](IdentityKind kind, const std::string& value, std::int64_t player, bool proven) {
            if (kind == IdentityKind::Device) {
                DeviceShardOf(value).Devices[value] = player;
                ++devices;
            } else {
                _googleIds[value] = {player, proven};
            }
        });
    // Room to grow: a rehash of a large shard would hold its messages up while it runs.
    for (PlayerShard& shard : _playerShards) shard.Players.reserve(2 * players / ShardCount);
    for (DeviceShard& shard : _deviceShards) shard.Devices.reserve(2 * devices / ShardCount);
    _dailyDay = UtcDay(_time.UtcTicks());
    _store.ForEachDailyScore(_dailyDay, [this](const ScoreEntry& entry) {
        _today[entry.PlayerId] = entry;
        _daily.Insert(entry.Key());
    });
}

void LeaderboardService::RollDay(std::int32_t day) {
    if (day <= _dailyDay.load(std::memory_order_acquire)) return;
    // The day before's board is taken out under the lock and let go of after it: readers wait for no
    // more than the exchange.
    RankIndex board;
    std::unordered_map<std::int64_t, ScoreEntry> scores;
    const std::unique_lock lock(_dailyMutex);
    if (day <= _dailyDay.load(std::memory_order_relaxed)) return;
    std::swap(board, _daily);
    std::swap(scores, _today);
    _dailyDay.store(day, std::memory_order_release);
    // Only today's board is ever read, so earlier days go. Queued under the board's lock: every
    // score of the new day is queued after it.
    StoreChange prune = Change(Kind::PruneDaily, 0);
    prune.Day = day;
    _committer->Queue({prune});
}

std::size_t LeaderboardService::AllTimeCount() {
    if (_shared) return _shared->Count(std::nullopt);
    const std::shared_lock reload(_reload);
    const std::shared_lock lock(_allTimeMutex);
    return _allTime.Size();
}

void LeaderboardService::Recover() {
    const std::unique_lock lock(_reload);
    try {
        Load();
    } catch (const std::exception&) {
        // The store cannot be read either: what the memory holds is the best there is, and the next
        // commit tries again.
    }
    // Queued on memory that held the failed changes.
    _committer->FailQueued("an earlier commit failed");
}

void LeaderboardService::RunMessage(const PlayerIdentity& caller, bool writes,
                                    const std::function<void(Session&)>& work,
                                    const GroupCommitter::Done& durable,
                                    const std::function<bool()>& admitNewPlayer) {
    const std::int64_t now = _time.UtcTicks();
    if (_shared) {
        Base::Result<void> outcome = Base::Success();
        try {
            RunShared(caller, writes, now, work, admitNewPlayer);
        } catch (const std::exception& fault) {
            outcome = Base::Fail(fault.what());
        }
        durable(outcome);
        return;
    }
    Session session(*this, caller, now, writes, admitNewPlayer);
    std::string failure;
    bool changedNothing = false;
    {
        std::shared_lock reload(_reload);
        RollDay(UtcDay(now));
        session._day = _dailyDay.load(std::memory_order_acquire);
        // The messages of one device that write run one after another, from the lookup of the
        // player on.
        std::unique_lock<std::mutex> writing;
        if (writes && caller.DeviceId) writing = std::unique_lock(DeviceShardOf(*caller.DeviceId).Writing);
        if (caller.DeviceId) session._player = FindDevice(*caller.DeviceId);
        try {
            work(session);
        } catch (const NewPlayerRefused& refused) {
            failure = refused.what();
            changedNothing = true;
        } catch (const std::exception& fault) {
            failure = fault.what();
        }
        if (failure.empty() && !session._changes.empty()) {
            // Queued before the device's lock goes, so the store takes the changes of one player in
            // the order the memory took them.
            _committer->Queue(std::move(session._changes), durable);
            return;
        }
    }
    if (failure.empty()) {
        durable(Base::Success());
        return;
    }
    if (writes && !changedNothing) {
        // The memory may hold part of the message: read back what is durable, once every change
        // queued before is.
        _committer->Flush();
        const std::unique_lock reload(_reload);
        try {
            Load();
        } catch (...) {
        }
    }
    durable(Base::Fail(failure));
}

void LeaderboardService::RunShared(const PlayerIdentity& caller, bool writes, std::int64_t now,
                                   const std::function<void(Session&)>& work,
                                   const std::function<bool()>& admitNewPlayer) {
    const std::int32_t day = UtcDay(now);
    if (day > _dailyDay.load(std::memory_order_acquire)) {
        // The first message of a day on this server prunes the earlier days; the others find nothing.
        // Messages on a shared store hold no lock of the memory, so this one is free for it.
        const std::unique_lock lock(_reload);
        if (day > _dailyDay.load(std::memory_order_relaxed)) {
            StoreChange prune = Change(Kind::PruneDaily, 0);
            prune.Day = day;
            _store.Apply({&prune, 1});
            _dailyDay.store(day, std::memory_order_release);
        }
    }
    Session session(*this, caller, now, writes, admitNewPlayer);
    session._day = day;
    // The caller's player is found by the message's first round trip to the store.
    session._message = _shared->Begin(caller, now, day, admitNewPlayer);
    work(session);
    session._message->Finish();
}

LeaderboardService::Session::Session(LeaderboardService& service, PlayerIdentity caller, std::int64_t now,
                                     bool writes, const std::function<bool()>& admitNewPlayer)
    : _service(service),
      _caller(std::move(caller)),
      _writes(writes),
      _admitNewPlayer(admitNewPlayer),
      _now(now),
      _day(0) {}

std::optional<std::int32_t> LeaderboardService::Session::SharedBoard(LeaderboardType type) const {
    return type == LeaderboardType::Daily ? std::optional(_day) : std::nullopt;
}

std::size_t LeaderboardService::Session::BoardSize(LeaderboardType type) {
    if (_message) return _message->Count(SharedBoard(type));
    if (type == LeaderboardType::Daily) {
        const std::shared_lock lock(_service._dailyMutex);
        return _service._daily.Size();
    }
    const std::shared_lock lock(_service._allTimeMutex);
    return _service._allTime.Size();
}

std::size_t LeaderboardService::Session::BoardCountAhead(LeaderboardType type, const RankKey& key) {
    if (type == LeaderboardType::Daily) {
        const std::shared_lock lock(_service._dailyMutex);
        return _service._daily.CountAhead(key);
    }
    const std::shared_lock lock(_service._allTimeMutex);
    return _service._allTime.CountAhead(key);
}

std::vector<RankKey> LeaderboardService::Session::BoardSlice(LeaderboardType type, std::size_t start,
                                                             std::size_t count) {
    if (_message) {
        // Every row comes with its player's name.
        std::vector<RankKey> keys;
        for (const SharedMessage::Row& row : _message->Slice(SharedBoard(type), start, count)) {
            keys.push_back(row.Key);
            _names[row.Key.PlayerId] = row.Name;
        }
        return keys;
    }
    if (type == LeaderboardType::Daily) {
        const std::shared_lock lock(_service._dailyMutex);
        return _service._daily.Slice(start, count);
    }
    const std::shared_lock lock(_service._allTimeMutex);
    return _service._allTime.Slice(start, count);
}

std::optional<ScoreEntry> LeaderboardService::Session::Stored(LeaderboardType type) {
    if (!_player) return std::nullopt;
    if (type == LeaderboardType::Daily) {
        const std::shared_lock lock(_service._dailyMutex);
        const auto it = _service._today.find(*_player);
        return it == _service._today.end() ? std::nullopt : std::optional(it->second);
    }
    return _service.BestOf(*_player);
}

std::optional<std::int64_t> LeaderboardService::Session::PlayerId() {
    if (_message) _player = _message->Player();
    return _player;
}

void LeaderboardService::Session::CheckWriting() const {
    // A programming error otherwise: the handler refuses writes of messages without a device, and runs
    // a message with writes as a writing one.
    if (!_writes || !_caller.DeviceId) throw StoreError("a write outside a writing message");
}

std::int64_t LeaderboardService::Session::WritingPlayer() {
    CheckWriting();
    if (!_player) {
        // Nothing of the message is in the memory yet: every change starts here.
        if (_admitNewPlayer && !_admitNewPlayer()) throw NewPlayerRefused();
        // The device's lock is held, so no other message makes a player for this device meanwhile.
        const std::int64_t id = _service._nextPlayerId.fetch_add(1, std::memory_order_relaxed);
        {
            PlayerShard& shard = _service.PlayerShardOf(id);
            const std::unique_lock lock(shard.Mutex);
            shard.Players[id] = {};
        }
        {
            DeviceShard& shard = _service.DeviceShardOf(*_caller.DeviceId);
            const std::unique_lock lock(shard.Mutex);
            shard.Devices[*_caller.DeviceId] = id;
        }
        _changes.push_back(Change(Kind::AddPlayer, id));
        _changes.back().Ticks = _now;
        _changes.push_back(Change(Kind::LinkDevice, id, *_caller.DeviceId));
        _player = id;
    }
    // The platform id the message offers becomes the player's key on friends boards while nobody holds it.
    if (!_linked && _caller.GoogleId) {
        _linked = true;
        const std::unique_lock lock(_service._googleMutex);
        // Queued by the one that took it, so the store holds it for the same player as the memory.
        if (_service._googleIds.try_emplace(*_caller.GoogleId, GoogleLink{*_player, false}).second)
            _changes.push_back(Change(Kind::ClaimGoogleId, *_player, *_caller.GoogleId));
    }
    return *_player;
}

void LeaderboardService::Session::SetMyScore(std::int64_t score) {
    if (_message) {
        CheckWriting();
        _message->SetScore(score);
        return;
    }
    const std::int64_t player = WritingPlayer();
    const ScoreEntry reached{player, score, _now};
    // Only messages of this player's device change its scores, and they run one after another: what
    // is read here stays true until this message changes it.
    const std::optional<ScoreEntry> best = _service.BestOf(player);
    if (!best || score > best->Score) {
        {
            PlayerShard& shard = _service.PlayerShardOf(player);
            const std::unique_lock lock(shard.Mutex);
            shard.Players[player].Best = reached;
        }
        {
            const std::unique_lock lock(_service._allTimeMutex);
            if (best) _service._allTime.Erase(best->Key());
            _service._allTime.Insert(reached.Key());
        }
        _changes.push_back(ScoreChange(Kind::SetBest, reached));
    }
    const std::optional<ScoreEntry> today = Stored(LeaderboardType::Daily);
    if (today && score <= today->Score) return;
    // The day may have turned since: the board is looked at again under its lock.
    const std::unique_lock lock(_service._dailyMutex);
    const auto it = _service._today.find(player);
    if (it != _service._today.end() && score <= it->second.Score) return;
    if (it != _service._today.end()) _service._daily.Erase(it->second.Key());
    _service._daily.Insert(reached.Key());
    _service._today[player] = reached;
    _changes.push_back(
        ScoreChange(Kind::SetDaily, reached, _service._dailyDay.load(std::memory_order_relaxed)));
}

void LeaderboardService::Session::SetOneSignalId(const std::string& id) {
    if (_message) {
        CheckWriting();
        _message->SetOneSignalId(id);
        return;
    }
    _changes.push_back(Change(Kind::SetOneSignalId, WritingPlayer(), id));
}

bool LeaderboardService::Session::LinkProvenGoogleId(const std::string& googleId) {
    if (_message) {
        CheckWriting();
        return _message->LinkProvenGoogleId(googleId);
    }
    const std::int64_t player = WritingPlayer();
    const std::unique_lock lock(_service._googleMutex);
    auto [it, added] = _service._googleIds.try_emplace(googleId, GoogleLink{player, true});
    if (!added && it->second.Proven) return it->second.Player == player;
    it->second = {player, true};
    _changes.push_back(Change(Kind::ProveGoogleId, player, googleId));
    return true;
}

std::vector<ScoreEntry> LeaderboardService::Session::FriendBoard(std::span<const std::string> friendIds,
                                                                 std::optional<ScoreEntry>& mine) {
    std::vector<ScoreEntry> entries;
    mine.reset();
    if (_message) {
        // Every entry with its name, and the caller's own, in one round trip.
        const SharedMessage::Friends friends = _message->FriendEntries(friendIds);
        _player = _message->Player();
        const auto keep = [this, &entries](const SharedMessage::Row& row) {
            entries.push_back({row.Key.PlayerId, row.Key.Score, row.Key.Ticks});
            _names[row.Key.PlayerId] = row.Name;
        };
        for (const SharedMessage::Row& row : friends.Entries) keep(row);
        if (friends.Mine) {
            keep(*friends.Mine);
            mine = entries.back();
        }
    } else {
        for (const std::string& id : friendIds) {
            std::optional<std::int64_t> player;
            {
                const std::shared_lock lock(_service._googleMutex);
                const auto link = _service._googleIds.find(id);
                if (link != _service._googleIds.end()) player = link->second.Player;
            }
            if (!player) continue;
            if (const auto best = _service.BestOf(*player)) entries.push_back(*best);
        }
        mine = Stored(LeaderboardType::AllTime);
        if (mine) entries.push_back(*mine);
    }
    std::sort(entries.begin(), entries.end(),
              [](const ScoreEntry& a, const ScoreEntry& b) { return RankOrder()(a.Key(), b.Key()); });
    // A friend listed twice, or the caller among the friends, stands once.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

std::string LeaderboardService::Session::NameOf(std::int64_t playerId) {
    if (_message) {
        // Every row read from a shared store came with its name.
        const auto it = _names.find(playerId);
        return it != _names.end() && it->second ? *it->second : std::to_string(playerId);
    }
    PlayerShard& shard = _service.PlayerShardOf(playerId);
    const std::shared_lock lock(shard.Mutex);
    const auto it = shard.Players.find(playerId);
    if (it == shard.Players.end() || !it->second.Name) return std::to_string(playerId);
    return *it->second.Name;
}

Rows LeaderboardService::Session::MakeRows(const std::vector<RankKey>& keys, std::size_t firstPlace) {
    Rows rows;
    rows.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        LeaderboardPlayerData row;
        row.Name = NameOf(keys[i].PlayerId);
        row.Score = keys[i].Score;
        row.Position = row.RealPosition = Place(firstPlace + i);
        row.PictureURL = "";
        row.Id = keys[i].PlayerId;
        rows.push_back(std::move(row));
    }
    return rows;
}

Rows LeaderboardService::Session::Slice(LeaderboardType type, std::span<const std::string> friendIds,
                                        std::int32_t start, std::int32_t count) {
    const auto first = static_cast<std::size_t>(std::max(start, 0));
    const auto wanted = static_cast<std::size_t>(std::clamp(count, 0, MaxSliceCount));
    if (type != LeaderboardType::FriendAllTime) return MakeRows(BoardSlice(type, first, wanted), first);
    std::optional<ScoreEntry> mine;
    const std::vector<ScoreEntry> board = FriendBoard(friendIds, mine);
    std::vector<RankKey> keys;
    for (std::size_t i = first; i < board.size() && keys.size() < wanted; ++i) keys.push_back(board[i].Key());
    return MakeRows(keys, first);
}

LeaderboardPlayerData LeaderboardService::Session::MyData(LeaderboardType type,
                                                          std::span<const std::string> friendIds,
                                                          std::int64_t bestLocalScore) {
    std::optional<ScoreEntry> stored;
    std::size_t count = 0;
    std::optional<std::size_t> storedAhead;
    std::size_t localAhead = 0;
    const RankKey local = RankKey::Hypothetical(bestLocalScore);
    std::optional<std::string> name;
    if (_message && type != LeaderboardType::FriendAllTime) {
        // A shared store answers the whole row at once, together with the message's writes.
        SharedMessage::CallerRank rank = _message->RankOf(SharedBoard(type), local);
        _player = _message->Player();
        stored = rank.Stored;
        count = rank.Count;
        if (stored) storedAhead = rank.StoredAhead;
        localAhead = rank.LocalAhead;
        if (_player) name = rank.Name.value_or(std::to_string(*_player));
    } else if (type == LeaderboardType::FriendAllTime) {
        const std::vector<ScoreEntry> board = FriendBoard(friendIds, stored);
        count = board.size();
        for (std::size_t i = 0; i < board.size(); ++i) {
            if (stored && board[i].PlayerId == stored->PlayerId)
                storedAhead = i;
            else if (RankOrder()(board[i].Key(), local))
                ++localAhead;
        }
    } else {
        stored = Stored(type);
        count = BoardSize(type);
        if (stored) storedAhead = BoardCountAhead(type, stored->Key());
        // The caller's own stored entry stands behind a higher local score, so it is never counted here.
        localAhead = BoardCountAhead(type, local);
    }
    LeaderboardPlayerData row;
    row.Id = _player.value_or(0);
    row.Name = !_player ? "" : name ? *name : NameOf(*_player);
    row.PictureURL = "";
    if (stored && stored->Score >= bestLocalScore) {
        row.Score = stored->Score;
        row.Position = row.RealPosition = Place(*storedAhead);
    } else {
        row.Score = bestLocalScore;
        row.Position = Place(localAhead);
        // Without a stored score the caller stands behind the end of the server's list.
        row.RealPosition = Place(storedAhead ? *storedAhead : count);
    }
    return row;
}

std::int32_t LeaderboardService::Session::MaxPlace(LeaderboardType type,
                                                   std::span<const std::string> friendIds) {
    std::optional<ScoreEntry> mine;
    const std::size_t count =
        type == LeaderboardType::FriendAllTime ? FriendBoard(friendIds, mine).size() : BoardSize(type);
    return static_cast<std::int32_t>(std::min<std::size_t>(count, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace Maivor::Server
