#include "server/leaderboard_service.h"

#include <algorithm>
#include <limits>

#include "framework/utility/time_span.h"

namespace Maivor::Server {

using Ostrane::LeaderboardPlayerData;
using Ostrane::LeaderboardType;

namespace {
std::int32_t Place(std::size_t countAhead) {
    return static_cast<std::int32_t>(
        std::min<std::size_t>(countAhead + 1, std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

std::int32_t UtcDay(std::int64_t utcTicks) {
    return static_cast<std::int32_t>(utcTicks / Denovra::Utility::TimeSpan::TicksPerDay);
}

LeaderboardService::LeaderboardService(LeaderboardStore& store, Engine::TimeSource& time)
    : _store(store), _time(time) {}

void LeaderboardService::Rebuild() {
    const std::lock_guard lock(_mutex);
    _allTime.Clear();
    _store.ForEachBestScore([this](const ScoreEntry& entry) { _allTime.Insert(entry.Key()); });
    _dailyDay = -1;
    RollDay(UtcDay(_time.UtcTicks()));
}

void LeaderboardService::RollDay(std::int32_t day) {
    if (day == _dailyDay) return;
    _daily.Clear();
    _store.ForEachDailyScore(day, [this](const ScoreEntry& entry) { _daily.Insert(entry.Key()); });
    _dailyDay = day;
}

std::size_t LeaderboardService::AllTimeCount() {
    const std::lock_guard lock(_mutex);
    return _allTime.Size();
}

bool LeaderboardService::KnownDevice(const std::string& deviceId) {
    const std::lock_guard lock(_mutex);
    return _store.FindPlayer(PlayerIdentity{deviceId, std::nullopt}).has_value();
}

void LeaderboardService::RunMessage(const PlayerIdentity& caller, const std::function<void(Session&)>& work) {
    const std::lock_guard lock(_mutex);
    const std::int64_t now = _time.UtcTicks();
    RollDay(UtcDay(now));
    Session session(*this, caller, now);
    _store.Begin();
    try {
        session._player = _store.FindPlayer(caller);
        work(session);
        _store.Commit();
    } catch (...) {
        try {
            _store.Rollback();
        } catch (...) {
        }
        session.Undo();
        throw;
    }
}

LeaderboardService::Session::Session(LeaderboardService& service, PlayerIdentity caller, std::int64_t now)
    : _service(service), _caller(std::move(caller)), _now(now), _day(UtcDay(now)) {}

void LeaderboardService::Session::Undo() {
    for (auto it = _changes.rbegin(); it != _changes.rend(); ++it) {
        RankIndex& index = it->Daily ? _service._daily : _service._allTime;
        index.Erase(it->New);
        if (it->Old) index.Insert(*it->Old);
    }
    _changes.clear();
}

RankIndex& LeaderboardService::Session::Index(LeaderboardType type) {
    return type == LeaderboardType::Daily ? _service._daily : _service._allTime;
}

std::optional<ScoreEntry> LeaderboardService::Session::Stored(LeaderboardType type) {
    if (!_player) return std::nullopt;
    if (type == LeaderboardType::Daily) return _service._store.DailyScore(_day, *_player);
    return _service._store.BestScore(*_player);
}

std::int64_t LeaderboardService::Session::WritingPlayer() {
    // The first write of a message makes the player or links a new part of its identity.
    if (!_written) {
        _player = _service._store.FindOrAddPlayer(_caller, _now);
        _written = true;
    }
    return *_player;
}

void LeaderboardService::Session::SetMyScore(std::int64_t score) {
    WritingPlayer();
    const ScoreEntry reached{*_player, score, _now};
    const auto best = _service._store.BestScore(*_player);
    if (!best || score > best->Score) {
        _service._store.SetBestScore(reached);
        if (best) _service._allTime.Erase(best->Key());
        _service._allTime.Insert(reached.Key());
        _changes.push_back({false, best ? std::optional(best->Key()) : std::nullopt, reached.Key()});
    }
    const auto today = _service._store.DailyScore(_day, *_player);
    if (!today || score > today->Score) {
        _service._store.SetDailyScore(_day, reached);
        if (today) _service._daily.Erase(today->Key());
        _service._daily.Insert(reached.Key());
        _changes.push_back({true, today ? std::optional(today->Key()) : std::nullopt, reached.Key()});
    }
}

void LeaderboardService::Session::SetOneSignalId(const std::string& id) {
    _service._store.SetOneSignalId(WritingPlayer(), id);
}

bool LeaderboardService::Session::LinkProvenGoogleId(const std::string& googleId) {
    return _service._store.LinkProvenGoogleId(WritingPlayer(), googleId);
}

std::vector<ScoreEntry> LeaderboardService::Session::FriendBoard(std::span<const std::string> friendIds) {
    std::vector<ScoreEntry> entries = _service._store.BestScoresOfGoogleIds(friendIds);
    if (const auto mine = Stored(LeaderboardType::AllTime))
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const ScoreEntry& e) { return e.PlayerId == mine->PlayerId; }))
            entries.push_back(*mine);
    std::sort(entries.begin(), entries.end(),
              [](const ScoreEntry& a, const ScoreEntry& b) { return RankOrder()(a.Key(), b.Key()); });
    return entries;
}

std::string LeaderboardService::Session::NameOf(std::int64_t playerId) {
    const std::int64_t ids[] = {playerId};
    const auto names = _service._store.Names(ids);
    return names.empty() ? std::to_string(playerId) : names.front().second;
}

Rows LeaderboardService::Session::MakeRows(const std::vector<RankKey>& keys, std::size_t firstPlace) {
    std::vector<std::int64_t> ids;
    ids.reserve(keys.size());
    for (const RankKey& key : keys) ids.push_back(key.PlayerId);
    const auto names = _service._store.Names(ids);
    Rows rows;
    rows.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        LeaderboardPlayerData row;
        row.Name = std::to_string(keys[i].PlayerId);
        for (const auto& [id, name] : names)
            if (id == keys[i].PlayerId) row.Name = name;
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
    if (type != LeaderboardType::FriendAllTime) return MakeRows(Index(type).Slice(first, wanted), first);
    const std::vector<ScoreEntry> board = FriendBoard(friendIds);
    std::vector<RankKey> keys;
    for (std::size_t i = first; i < board.size() && keys.size() < wanted; ++i) keys.push_back(board[i].Key());
    return MakeRows(keys, first);
}

LeaderboardPlayerData LeaderboardService::Session::MyData(LeaderboardType type,
                                                          std::span<const std::string> friendIds,
                                                          std::int64_t bestLocalScore) {
    const auto stored = Stored(type);
    std::size_t count = 0;
    std::optional<std::size_t> storedAhead;
    std::size_t localAhead = 0;
    const RankKey local = RankKey::Hypothetical(bestLocalScore);
    if (type == LeaderboardType::FriendAllTime) {
        const std::vector<ScoreEntry> board = FriendBoard(friendIds);
        count = board.size();
        for (std::size_t i = 0; i < board.size(); ++i) {
            if (stored && board[i].PlayerId == stored->PlayerId)
                storedAhead = i;
            else if (RankOrder()(board[i].Key(), local))
                ++localAhead;
        }
    } else {
        const RankIndex& index = Index(type);
        count = index.Size();
        if (stored) storedAhead = index.CountAhead(stored->Key());
        // The caller's own stored entry stands behind a higher local score, so it is never counted here.
        localAhead = index.CountAhead(local);
    }
    LeaderboardPlayerData row;
    row.Id = _player.value_or(0);
    row.Name = _player ? NameOf(*_player) : "";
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
        type == LeaderboardType::FriendAllTime ? FriendBoard(friendIds).size() : Index(type).Size();
    return static_cast<std::int32_t>(std::min<std::size_t>(count, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace Maivor::Server
