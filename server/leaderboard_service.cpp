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

void LeaderboardService::Rebuild() {
    if (_shared) return;
    const std::unique_lock lock(_state);
    Load();
}

void LeaderboardService::Load() {
    _devices.clear();
    _googleIds.clear();
    _players.clear();
    _today.clear();
    _allTime.Clear();
    _daily.Clear();
    _nextPlayerId = 1;
    _store.ForEachPlayer([this](const LeaderboardStore::Player& player) {
        _players[player.Id] = {player.Best, player.Name};
        if (player.Best) _allTime.Insert(player.Best->Key());
        _nextPlayerId = std::max(_nextPlayerId, player.Id + 1);
    });
    _store.ForEachIdentity(
        [this](IdentityKind kind, const std::string& value, std::int64_t player, bool proven) {
            if (kind == IdentityKind::Device)
                _devices[value] = player;
            else
                _googleIds[value] = {player, proven};
        });
    // Room to grow: a rehash of a million entries would hold every message up while it runs.
    _players.reserve(2 * _players.size());
    _devices.reserve(2 * _devices.size());
    _dailyDay = UtcDay(_time.UtcTicks());
    _store.ForEachDailyScore(_dailyDay, [this](const ScoreEntry& entry) {
        _today[entry.PlayerId] = entry;
        _daily.Insert(entry.Key());
    });
}

void LeaderboardService::RollDay(std::int32_t day) {
    if (day <= _dailyDay) return;
    _today.clear();
    _daily.Clear();
    _dailyDay = day;
    // Only today's board is ever read, so earlier days go.
    StoreChange prune = Change(Kind::PruneDaily, 0);
    prune.Day = day;
    _committer->Queue({prune});
}

std::size_t LeaderboardService::AllTimeCount() {
    if (_shared) return _shared->Count(std::nullopt);
    const std::shared_lock lock(_state);
    return _allTime.Size();
}

bool LeaderboardService::KnownDevice(const std::string& deviceId) {
    if (_shared) return _shared->FindDevice(deviceId).has_value();
    const std::shared_lock lock(_state);
    return _devices.contains(deviceId);
}

void LeaderboardService::Recover() {
    const std::unique_lock lock(_state);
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
                                    const GroupCommitter::Done& durable) {
    const std::int64_t now = _time.UtcTicks();
    if (_shared) {
        Base::Result<void> outcome = Base::Success();
        try {
            RunShared(caller, writes, now, work);
        } catch (const std::exception& fault) {
            outcome = Base::Fail(fault.what());
        }
        durable(outcome);
        return;
    }
    {
        std::shared_lock lock(_state);
        if (UtcDay(now) > _dailyDay) {
            lock.unlock();
            const std::unique_lock roll(_state);
            RollDay(UtcDay(now));
        }
    }
    Session session(*this, caller, now, writes);
    const auto begin = [&] {
        session._day = _dailyDay;
        if (caller.DeviceId)
            if (const auto it = _devices.find(*caller.DeviceId); it != _devices.end())
                session._player = it->second;
    };
    if (!writes) {
        Base::Result<void> outcome = Base::Success();
        try {
            const std::shared_lock lock(_state);
            begin();
            work(session);
        } catch (const std::exception& fault) {
            outcome = Base::Fail(fault.what());
        }
        durable(outcome);
        return;
    }
    {
        const std::unique_lock lock(_state);
        try {
            begin();
            work(session);
        } catch (const std::exception& fault) {
            // The memory may hold part of the message: read back what is durable.
            try {
                Load();
            } catch (...) {
            }
            durable(Base::Fail(fault.what()));
            return;
        }
        if (!session._changes.empty()) {
            // Queued under the lock, so the store sees the changes in the order the memory took them.
            _committer->Queue(std::move(session._changes), durable);
            return;
        }
    }
    durable(Base::Success());
}

void LeaderboardService::RunShared(const PlayerIdentity& caller, bool writes, std::int64_t now,
                                   const std::function<void(Session&)>& work) {
    const std::int32_t day = UtcDay(now);
    {
        // The first message of a day on this server prunes the earlier days; the others find nothing.
        const std::unique_lock lock(_state);
        if (day > _dailyDay) {
            StoreChange prune = Change(Kind::PruneDaily, 0);
            prune.Day = day;
            _store.Apply({&prune, 1});
            _dailyDay = day;
        }
    }
    Session session(*this, caller, now, writes);
    session._day = day;
    if (caller.DeviceId) session._player = _shared->FindDevice(*caller.DeviceId);
    work(session);
}

LeaderboardService::Session::Session(LeaderboardService& service, PlayerIdentity caller, std::int64_t now,
                                     bool writes)
    : _service(service), _caller(std::move(caller)), _writes(writes), _now(now), _day(0) {}

std::optional<std::int32_t> LeaderboardService::Session::SharedBoard(LeaderboardType type) const {
    return type == LeaderboardType::Daily ? std::optional(_day) : std::nullopt;
}

std::size_t LeaderboardService::Session::BoardSize(LeaderboardType type) {
    return _service._shared ? _service._shared->Count(SharedBoard(type)) : Index(type).Size();
}

std::size_t LeaderboardService::Session::BoardCountAhead(LeaderboardType type, const RankKey& key) {
    return _service._shared ? _service._shared->CountAhead(SharedBoard(type), key)
                            : Index(type).CountAhead(key);
}

RankIndex& LeaderboardService::Session::Index(LeaderboardType type) {
    return type == LeaderboardType::Daily ? _service._daily : _service._allTime;
}

std::optional<ScoreEntry> LeaderboardService::Session::Stored(LeaderboardType type) {
    if (!_player) return std::nullopt;
    if (_service._shared) return _service._shared->Entry(SharedBoard(type), *_player);
    if (type == LeaderboardType::Daily) {
        const auto it = _service._today.find(*_player);
        return it == _service._today.end() ? std::nullopt : std::optional(it->second);
    }
    const auto it = _service._players.find(*_player);
    return it == _service._players.end() ? std::nullopt : it->second.Best;
}

std::int64_t LeaderboardService::Session::WritingPlayer() {
    // A programming error otherwise: the handler refuses writes of messages without a device, and runs
    // a message with writes as a writing one.
    if (!_writes || !_caller.DeviceId) throw StoreError("a write outside a writing message");
    if (_service._shared) {
        if (!_player || (!_linked && _caller.GoogleId))
            _player = _service._shared->EnsurePlayer(*_caller.DeviceId, _caller.GoogleId, _now);
        _linked = true;
        return *_player;
    }
    if (!_player) {
        const std::int64_t id = _service._nextPlayerId++;
        _service._players[id] = {};
        _service._devices[*_caller.DeviceId] = id;
        _changes.push_back(Change(Kind::AddPlayer, id));
        _changes.back().Ticks = _now;
        _changes.push_back(Change(Kind::LinkDevice, id, *_caller.DeviceId));
        _player = id;
    }
    // The platform id the message offers becomes the player's key on friends boards while nobody holds it.
    if (!_linked && _caller.GoogleId) {
        _linked = true;
        if (_service._googleIds.try_emplace(*_caller.GoogleId, GoogleLink{*_player, false}).second)
            _changes.push_back(Change(Kind::ClaimGoogleId, *_player, *_caller.GoogleId));
    }
    return *_player;
}

void LeaderboardService::Session::SetMyScore(std::int64_t score) {
    const std::int64_t player = WritingPlayer();
    const ScoreEntry reached{player, score, _now};
    if (_service._shared) {
        _service._shared->SetScore(reached, _day);
        return;
    }
    auto& best = _service._players[player].Best;
    if (!best || score > best->Score) {
        if (best) _service._allTime.Erase(best->Key());
        _service._allTime.Insert(reached.Key());
        best = reached;
        _changes.push_back(ScoreChange(Kind::SetBest, reached));
    }
    const auto today = _service._today.find(player);
    if (today == _service._today.end() || score > today->second.Score) {
        if (today != _service._today.end()) _service._daily.Erase(today->second.Key());
        _service._daily.Insert(reached.Key());
        _service._today[player] = reached;
        _changes.push_back(ScoreChange(Kind::SetDaily, reached, _day));
    }
}

void LeaderboardService::Session::SetOneSignalId(const std::string& id) {
    if (_service._shared) {
        const StoreChange change = Change(Kind::SetOneSignalId, WritingPlayer(), id);
        _service._store.Apply({&change, 1});
        return;
    }
    _changes.push_back(Change(Kind::SetOneSignalId, WritingPlayer(), id));
}

bool LeaderboardService::Session::LinkProvenGoogleId(const std::string& googleId) {
    const std::int64_t player = WritingPlayer();
    if (_service._shared) return _service._shared->LinkProvenGoogleId(player, googleId);
    auto [it, added] = _service._googleIds.try_emplace(googleId, GoogleLink{player, true});
    if (!added && it->second.Proven) return it->second.Player == player;
    it->second = {player, true};
    _changes.push_back(Change(Kind::ProveGoogleId, player, googleId));
    return true;
}

std::vector<ScoreEntry> LeaderboardService::Session::FriendBoard(std::span<const std::string> friendIds) {
    std::vector<ScoreEntry> entries;
    for (const std::string& id : friendIds) {
        if (_service._shared) {
            if (const auto player = _service._shared->GooglePlayer(id))
                if (const auto best = _service._shared->Entry(std::nullopt, *player))
                    entries.push_back(*best);
            continue;
        }
        const auto link = _service._googleIds.find(id);
        if (link == _service._googleIds.end()) continue;
        const auto player = _service._players.find(link->second.Player);
        if (player == _service._players.end() || !player->second.Best) continue;
        entries.push_back(*player->second.Best);
    }
    if (const auto mine = Stored(LeaderboardType::AllTime)) entries.push_back(*mine);
    std::sort(entries.begin(), entries.end(),
              [](const ScoreEntry& a, const ScoreEntry& b) { return RankOrder()(a.Key(), b.Key()); });
    // A friend listed twice, or the caller among the friends, stands once.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

std::string LeaderboardService::Session::NameOf(std::int64_t playerId) {
    if (_service._shared) return _service._shared->Name(playerId).value_or(std::to_string(playerId));
    const auto it = _service._players.find(playerId);
    if (it == _service._players.end() || !it->second.Name) return std::to_string(playerId);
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
    if (type != LeaderboardType::FriendAllTime)
        return MakeRows(_service._shared ? _service._shared->Slice(SharedBoard(type), first, wanted)
                                         : Index(type).Slice(first, wanted),
                        first);
    const std::vector<ScoreEntry> board = FriendBoard(friendIds);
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
    if (_service._shared && type != LeaderboardType::FriendAllTime) {
        // A shared store answers the whole row at once: one round trip rather than five.
        SharedBoards::CallerRank rank = _service._shared->RankOf(SharedBoard(type), _player, local);
        stored = rank.Stored;
        count = rank.Count;
        if (stored) storedAhead = rank.StoredAhead;
        localAhead = rank.LocalAhead;
        if (_player) name = rank.Name.value_or(std::to_string(*_player));
    } else if (type == LeaderboardType::FriendAllTime) {
        stored = Stored(type);
        const std::vector<ScoreEntry> board = FriendBoard(friendIds);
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
    const std::size_t count =
        type == LeaderboardType::FriendAllTime ? FriendBoard(friendIds).size() : BoardSize(type);
    return static_cast<std::int32_t>(std::min<std::size_t>(count, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace Maivor::Server
