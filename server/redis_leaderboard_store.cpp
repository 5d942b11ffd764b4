#include "server/redis_leaderboard_store.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "server/seed_player_sequence.h"

namespace Maivor::Server {

namespace {

// Applies a batch of changes given as records in ARGV: a kind, then its fields. Every number that may
// pass 2^53 (ticks) stays a string here, since Lua numbers are doubles; only days are read as numbers.
constexpr const char* ApplyScript = R"lua(
local i = 1
local n = #ARGV
while i <= n do
  local kind = ARGV[i]
  if kind == 'player' then
    redis.call('HSET', 'maivor:player:' .. ARGV[i + 1], 'created', ARGV[i + 2])
    redis.call('ZADD', 'maivor:players', ARGV[i + 1], ARGV[i + 1])
    if tonumber(redis.call('GET', 'maivor:next-player') or '0') < tonumber(ARGV[i + 1]) then
      redis.call('SET', 'maivor:next-player', ARGV[i + 1])
    end
    i = i + 3
  elseif kind == 'device' then
    redis.call('HSET', 'maivor:devices', ARGV[i + 1], ARGV[i + 2])
    i = i + 3
  elseif kind == 'claim' then
    redis.call('HSETNX', 'maivor:google', ARGV[i + 1], ARGV[i + 2])
    i = i + 3
  elseif kind == 'prove' then
    if redis.call('HEXISTS', 'maivor:google-proven', ARGV[i + 1]) == 0 then
      redis.call('HSET', 'maivor:google', ARGV[i + 1], ARGV[i + 2])
      redis.call('HSET', 'maivor:google-proven', ARGV[i + 1], '1')
    end
    i = i + 3
  elseif kind == 'best' then
    local player = 'maivor:player:' .. ARGV[i + 1]
    local stored = redis.call('HGET', player, 'best_score')
    if not stored or tonumber(ARGV[i + 2]) > tonumber(stored) then
      local old = redis.call('HGET', player, 'best_member')
      if old then redis.call('ZREM', 'maivor:alltime', old) end
      redis.call('ZADD', 'maivor:alltime', ARGV[i + 5], ARGV[i + 4])
      redis.call('HSET', player, 'best_score', ARGV[i + 2], 'best_ticks', ARGV[i + 3], 'best_member', ARGV[i + 4])
    end
    i = i + 6
  elseif kind == 'daily' then
    local board = 'maivor:daily:' .. ARGV[i + 1]
    local old = redis.call('HGET', board .. ':members', ARGV[i + 2])
    local stored = old and redis.call('ZSCORE', board, old)
    if not stored or tonumber(ARGV[i + 3]) < tonumber(stored) then
      if old then redis.call('ZREM', board, old) end
      redis.call('ZADD', board, ARGV[i + 3], ARGV[i + 4])
      redis.call('HSET', board .. ':members', ARGV[i + 2], ARGV[i + 4])
      redis.call('SADD', 'maivor:days', ARGV[i + 1])
    end
    i = i + 5
  elseif kind == 'onesignal' then
    redis.call('HSET', 'maivor:player:' .. ARGV[i + 1], 'one_signal_id', ARGV[i + 2])
    i = i + 3
  elseif kind == 'prune' then
    local before = tonumber(ARGV[i + 1])
    for _, day in ipairs(redis.call('SMEMBERS', 'maivor:days')) do
      if tonumber(day) < before then
        redis.call('DEL', 'maivor:daily:' .. day, 'maivor:daily:' .. day .. ':members')
        redis.call('SREM', 'maivor:days', day)
      end
    end
    i = i + 2
  else
    return redis.error_reply('unknown change ' .. kind)
  end
end
return n
)lua";

// ARGV: device id, platform id or "", now. Gives the device's player id, made now when there is none.
constexpr const char* EnsurePlayerScript = R"lua(
local id = redis.call('HGET', 'maivor:devices', ARGV[1])
if not id then
  id = tostring(redis.call('INCR', 'maivor:next-player'))
  redis.call('HSET', 'maivor:player:' .. id, 'created', ARGV[3])
  redis.call('ZADD', 'maivor:players', id, id)
  redis.call('HSET', 'maivor:devices', ARGV[1], id)
end
if ARGV[2] ~= '' then redis.call('HSETNX', 'maivor:google', ARGV[2], id) end
return id
)lua";

// ARGV: platform id, player id. 1 when the player holds the proven id afterwards.
constexpr const char* ProveScript = R"lua(
if redis.call('HEXISTS', 'maivor:google-proven', ARGV[1]) == 1 then
  return redis.call('HGET', 'maivor:google', ARGV[1]) == ARGV[2] and 1 or 0
end
redis.call('HSET', 'maivor:google', ARGV[1], ARGV[2])
redis.call('HSET', 'maivor:google-proven', ARGV[1], '1')
return 1
)lua";

// ARGV: board key, player id or "", "daily" or "all", the local board score. Gives the player's member
// and board score (or false), the board's size, the member's rank (or false), the entries up to the
// local score, and the player's name (or false): one round trip for the caller's row.
constexpr const char* RankScript = R"lua(
local board = ARGV[1]
local member = false
if ARGV[2] ~= '' then
  if ARGV[3] == 'daily' then
    member = redis.call('HGET', board .. ':members', ARGV[2])
  else
    member = redis.call('HGET', 'maivor:player:' .. ARGV[2], 'best_member')
  end
end
local score = member and redis.call('ZSCORE', board, member)
local rank = score and redis.call('ZRANK', board, member)
local name = ARGV[2] ~= '' and redis.call('HGET', 'maivor:player:' .. ARGV[2], 'name')
return {member or false, score or false, redis.call('ZCARD', board), rank or false,
        redis.call('ZCOUNT', board, '-inf', ARGV[4]), name or false}
)lua";

// Scores must stay exact as Redis scores (doubles).
constexpr std::int64_t MaxExactScore = std::int64_t{1} << 53;

std::string Member(const ScoreEntry& entry) {
    char text[48];
    std::snprintf(text, sizeof text, "%019lld:%019lld", static_cast<long long>(entry.Ticks),
                  static_cast<long long>(entry.PlayerId));
    return text;
}

std::int64_t Number(const std::string& text, const char* what) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw StoreError(std::string("Redis holds a bad ") + what + ": \"" + text + "\"");
    return value;
}

}  // namespace

Base::Result<RedisAddress> ParseRedisUrl(const std::string& url) {
    constexpr std::string_view scheme = "redis://";
    if (!url.starts_with(scheme)) return Base::Fail("a store is redis://HOST:PORT, not " + url);
    std::string rest = url.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    RedisAddress address;
    const auto colon = rest.rfind(':');
    address.Host = rest.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string port = rest.substr(colon + 1);
        const auto [end, failure] = std::from_chars(port.data(), port.data() + port.size(), address.Port);
        if (failure != std::errc() || end != port.data() + port.size() || address.Port < 1 ||
            address.Port > 65535)
            return Base::Fail("the port of " + url + " is not a number from 1 to 65535");
    }
    if (address.Host.empty() || address.Host.find_first_of("/@?#") != std::string::npos)
        return Base::Fail("the store " + url + " has no host name");
    return address;
}

class RedisLeaderboardStore::Reply {
  public:
    explicit Reply(redisReply* reply) : _reply(reply) {}
    ~Reply() {
        if (_reply) freeReplyObject(_reply);
    }
    Reply(Reply&& other) noexcept : _reply(std::exchange(other._reply, nullptr)) {}
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    const redisReply& operator*() const { return *_reply; }
    const redisReply* operator->() const { return _reply; }

  private:
    redisReply* _reply;
};

// One connection of the pool, held by one operation: its commands run in order on it, and it goes
// back to the pool when the operation ends (or is closed when it failed, to be made again).
class RedisLeaderboardStore::Connection {
  public:
    explicit Connection(RedisLeaderboardStore& store) : _store(store), _context(store.Take()) {}
    ~Connection() { _store.Release(_context); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Reply Command(const std::vector<std::string>& args) {
        Append(args);
        return Next(args.front());
    }
    // Pipelining: sends a command without waiting; Next gives the answers in the order sent.
    void Append(const std::vector<std::string>& args) {
        std::vector<const char*> argv;
        std::vector<std::size_t> lengths;
        for (const std::string& arg : args) {
            argv.push_back(arg.data());
            lengths.push_back(arg.size());
        }
        if (redisAppendCommandArgv(_context, static_cast<int>(args.size()), argv.data(), lengths.data()) !=
            REDIS_OK)
            Broken();
    }
    Reply Next(const std::string& command) {
        void* raw = nullptr;
        if (redisGetReply(_context, &raw) != REDIS_OK || raw == nullptr) Broken();
        Reply reply(static_cast<redisReply*>(raw));
        if (reply->type == REDIS_REPLY_ERROR)
            throw StoreError("Redis refused " + command + ": " + std::string(reply->str, reply->len));
        return reply;
    }
    // With replicas asked for, waits until they hold this connection's writes.
    void Replicate() {
        if (_store._waitReplicas <= 0) return;
        const Reply acked =
            Command({"WAIT", std::to_string(_store._waitReplicas), std::to_string(_store._waitMillis)});
        if (acked->type != REDIS_REPLY_INTEGER || acked->integer < _store._waitReplicas)
            throw StoreError("only " + std::to_string(acked->integer) + " of " +
                             std::to_string(_store._waitReplicas) +
                             " Redis replicas took the changes in time");
    }

  private:
    [[noreturn]] void Broken() {
        const std::string why = _context->errstr;
        redisFree(_context);
        _context = nullptr;
        throw StoreError("Redis at " + _store._address.Host + ":" + std::to_string(_store._address.Port) +
                         " failed: " + why);
    }

    RedisLeaderboardStore& _store;
    redisContext* _context;
};

RedisLeaderboardStore::RedisLeaderboardStore(RedisAddress address, int waitReplicas, int waitMillis,
                                             int connections)
    : _address(std::move(address)),
      _waitReplicas(waitReplicas),
      _waitMillis(waitMillis),
      _maxConnections(connections < 1 ? 1 : connections) {
    _idle.push_back(Connect());
    _open = 1;
}

RedisLeaderboardStore::~RedisLeaderboardStore() {
    for (redisContext* context : _idle) redisFree(context);
}

redisContext* RedisLeaderboardStore::Take() {
    std::unique_lock lock(_mutex);
    _released.wait(lock, [this] { return !_idle.empty() || _open < _maxConnections; });
    if (!_idle.empty()) {
        redisContext* context = _idle.back();
        _idle.pop_back();
        return context;
    }
    ++_open;
    lock.unlock();
    try {
        return Connect();
    } catch (...) {
        Release(nullptr);
        throw;
    }
}

void RedisLeaderboardStore::Release(redisContext* context) {
    {
        const std::lock_guard lock(_mutex);
        if (context)
            _idle.push_back(context);
        else
            --_open;
    }
    _released.notify_one();
}

redisContext* RedisLeaderboardStore::Connect() {
    const timeval timeout{10, 0};
    redisContext* context = redisConnectWithTimeout(_address.Host.c_str(), _address.Port, timeout);
    if (!context || context->err) {
        const std::string why = context ? context->errstr : "out of memory";
        if (context) redisFree(context);
        throw StoreError("cannot reach Redis at " + _address.Host + ":" + std::to_string(_address.Port) +
                         ": " + why);
    }
    redisSetTimeout(context, timeout);
    if (_address.Password.empty()) return context;
    auto* reply = static_cast<redisReply*>(
        redisCommand(context, "AUTH %b", _address.Password.data(), _address.Password.size()));
    const bool accepted = reply && reply->type != REDIS_REPLY_ERROR;
    if (reply) freeReplyObject(reply);
    if (!accepted) {
        redisFree(context);
        throw StoreError("Redis at " + _address.Host + ":" + std::to_string(_address.Port) +
                         " refused the password in MAIVOR_REDIS_PASSWORD");
    }
    return context;
}

void RedisLeaderboardStore::Apply(std::span<const StoreChange> changes) {
    std::vector<std::string> args{"EVAL", ApplyScript, "0"};
    using Kind = StoreChange::Kind;
    for (const StoreChange& change : changes) {
        const std::string player = std::to_string(change.PlayerId);
        switch (change.What) {
            case Kind::AddPlayer:
                args.insert(args.end(), {"player", player, std::to_string(change.Ticks)});
                break;
            case Kind::LinkDevice:
                args.insert(args.end(), {"device", change.Text, player});
                break;
            case Kind::ClaimGoogleId:
                args.insert(args.end(), {"claim", change.Text, player});
                break;
            case Kind::ProveGoogleId:
                args.insert(args.end(), {"prove", change.Text, player});
                break;
            case Kind::SetBest:
            case Kind::SetDaily: {
                const ScoreEntry& entry = change.Entry;
                if (entry.Score < -MaxExactScore || entry.Score > MaxExactScore || entry.Ticks < 0)
                    throw StoreError("a score of " + std::to_string(entry.Score) +
                                     " cannot be kept in Redis");
                // The board's score is the negated score, so ascending order puts the highest first.
                const std::string boardScore = std::to_string(-entry.Score);
                if (change.What == Kind::SetBest)
                    args.insert(args.end(), {"best", player, std::to_string(entry.Score),
                                             std::to_string(entry.Ticks), Member(entry), boardScore});
                else
                    args.insert(args.end(),
                                {"daily", std::to_string(change.Day), player, boardScore, Member(entry)});
                break;
            }
            case Kind::SetOneSignalId:
                args.insert(args.end(), {"onesignal", player, change.Text});
                break;
            case Kind::PruneDaily:
                args.insert(args.end(), {"prune", std::to_string(change.Day)});
                break;
        }
    }
    if (args.size() == 3) return;
    Connection redis(*this);
    redis.Command(args);
    redis.Replicate();
}

namespace {
std::string Text(const redisReply* reply) {
    return {reply->str, reply->len};
}
bool IsText(const redisReply* reply) {
    return reply->type == REDIS_REPLY_STRING;
}
std::string BoardKey(std::optional<std::int32_t> day) {
    return day ? "maivor:daily:" + std::to_string(*day) : std::string("maivor:alltime");
}
// A board entry from its member and board score.
RankKey BoardEntry(const std::string& member, const std::string& boardScore) {
    const auto colon = member.find(':');
    if (colon == std::string::npos) throw StoreError("Redis holds a bad board entry: \"" + member + "\"");
    return {-Number(boardScore, "score"), Number(member.substr(0, colon), "time"),
            Number(member.substr(colon + 1), "player id")};
}
}  // namespace

std::optional<std::int64_t> RedisLeaderboardStore::FindDevice(const std::string& deviceId) {
    const Reply id = Connection(*this).Command({"HGET", "maivor:devices", deviceId});
    if (!IsText(&*id)) return std::nullopt;
    return Number(Text(&*id), "player id");
}

std::int64_t RedisLeaderboardStore::EnsurePlayer(const std::string& deviceId,
                                                 const std::optional<std::string>& googleId,
                                                 std::int64_t nowTicks) {
    Connection redis(*this);
    const Reply id = redis.Command(
        {"EVAL", EnsurePlayerScript, "0", deviceId, googleId.value_or(""), std::to_string(nowTicks)});
    redis.Replicate();
    if (!IsText(&*id)) throw StoreError("Redis gave no player id");
    return Number(Text(&*id), "player id");
}

void RedisLeaderboardStore::SetScore(const ScoreEntry& entry, std::int32_t day) {
    StoreChange best;
    best.What = StoreChange::Kind::SetBest;
    best.PlayerId = entry.PlayerId;
    best.Entry = entry;
    StoreChange daily = best;
    daily.What = StoreChange::Kind::SetDaily;
    daily.Day = day;
    const StoreChange changes[] = {best, daily};
    Apply(changes);
}

bool RedisLeaderboardStore::LinkProvenGoogleId(std::int64_t playerId, const std::string& googleId) {
    Connection redis(*this);
    const Reply held = redis.Command({"EVAL", ProveScript, "0", googleId, std::to_string(playerId)});
    redis.Replicate();
    return held->type == REDIS_REPLY_INTEGER && held->integer == 1;
}

std::optional<std::int64_t> RedisLeaderboardStore::GooglePlayer(const std::string& googleId) {
    const Reply id = Connection(*this).Command({"HGET", "maivor:google", googleId});
    if (!IsText(&*id)) return std::nullopt;
    return Number(Text(&*id), "player id");
}

std::optional<ScoreEntry> RedisLeaderboardStore::Entry(std::optional<std::int32_t> day,
                                                       std::int64_t playerId) {
    Connection redis(*this);
    const std::string player = std::to_string(playerId);
    const Reply member = day ? redis.Command({"HGET", BoardKey(day) + ":members", player})
                             : redis.Command({"HGET", "maivor:player:" + player, "best_member"});
    if (!IsText(&*member)) return std::nullopt;
    const Reply score = redis.Command({"ZSCORE", BoardKey(day), Text(&*member)});
    if (!IsText(&*score)) return std::nullopt;
    const RankKey key = BoardEntry(Text(&*member), Text(&*score));
    return ScoreEntry{key.PlayerId, key.Score, key.Ticks};
}

std::size_t RedisLeaderboardStore::Count(std::optional<std::int32_t> day) {
    const Reply count = Connection(*this).Command({"ZCARD", BoardKey(day)});
    return static_cast<std::size_t>(count->integer);
}

std::size_t RedisLeaderboardStore::CountAhead(std::optional<std::int32_t> day, const RankKey& key) {
    Connection redis(*this);
    const std::string boardScore = std::to_string(-key.Score);
    if (key != RankKey::Hypothetical(key.Score)) {
        // The rank when the entry is on the board, else every higher score stands before it: both
        // asked at once.
        redis.Append({"ZRANK", BoardKey(day), Member({key.PlayerId, key.Score, key.Ticks})});
        redis.Append({"ZCOUNT", BoardKey(day), "-inf", "(" + boardScore});
        const Reply rank = redis.Next("ZRANK");
        const Reply higher = redis.Next("ZCOUNT");
        if (rank->type == REDIS_REPLY_INTEGER) return static_cast<std::size_t>(rank->integer);
        return static_cast<std::size_t>(higher->integer);
    }
    // Behind every entry with the same score.
    const Reply ahead = redis.Command({"ZCOUNT", BoardKey(day), "-inf", boardScore});
    return static_cast<std::size_t>(ahead->integer);
}

std::vector<RankKey> RedisLeaderboardStore::Slice(std::optional<std::int32_t> day, std::size_t start,
                                                  std::size_t count) {
    std::vector<RankKey> keys;
    if (count == 0) return keys;
    const Reply range = Connection(*this).Command(
        {"ZRANGE", BoardKey(day), std::to_string(start), std::to_string(start + count - 1), "WITHSCORES"});
    for (std::size_t i = 0; i + 1 < range->elements; i += 2)
        keys.push_back(BoardEntry(Text(range->element[i]), Text(range->element[i + 1])));
    return keys;
}

std::optional<std::string> RedisLeaderboardStore::Name(std::int64_t playerId) {
    const Reply name =
        Connection(*this).Command({"HGET", "maivor:player:" + std::to_string(playerId), "name"});
    if (!IsText(&*name)) return std::nullopt;
    return Text(&*name);
}

SharedBoards::CallerRank RedisLeaderboardStore::RankOf(std::optional<std::int32_t> day,
                                                       std::optional<std::int64_t> playerId,
                                                       const RankKey& local) {
    const Reply reply = Connection(*this).Command({"EVAL", RankScript, "0", BoardKey(day),
                                                   playerId ? std::to_string(*playerId) : std::string(),
                                                   day ? "daily" : "all", std::to_string(-local.Score)});
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 6) throw StoreError("Redis gave no rank");
    const auto at = [&reply](std::size_t i) { return reply->element[i]; };
    CallerRank rank;
    if (IsText(at(0)) && IsText(at(1))) {
        const RankKey key = BoardEntry(Text(at(0)), Text(at(1)));
        rank.Stored = ScoreEntry{key.PlayerId, key.Score, key.Ticks};
        if (at(3)->type == REDIS_REPLY_INTEGER) rank.StoredAhead = static_cast<std::size_t>(at(3)->integer);
    }
    if (IsText(at(5))) rank.Name = Text(at(5));
    rank.Count = static_cast<std::size_t>(at(2)->integer);
    rank.LocalAhead = static_cast<std::size_t>(at(4)->integer);
    return rank;
}

void RedisLeaderboardStore::ForEachPlayer(const std::function<void(const Player&)>& visit) {
    Connection redis(*this);
    const Reply ids = redis.Command({"ZRANGE", "maivor:players", "0", "-1"});
    for (std::size_t i = 0; i < ids->elements; ++i) {
        const std::string id(ids->element[i]->str, ids->element[i]->len);
        const Reply fields =
            redis.Command({"HMGET", "maivor:player:" + id, "name", "best_score", "best_ticks"});
        auto text = [&fields](std::size_t at) -> std::optional<std::string> {
            const redisReply* field = fields->element[at];
            if (field->type != REDIS_REPLY_STRING) return std::nullopt;
            return std::string(field->str, field->len);
        };
        Player player;
        player.Id = Number(id, "player id");
        player.Name = text(0);
        if (const auto score = text(1))
            player.Best =
                ScoreEntry{player.Id, Number(*score, "score"), Number(text(2).value_or(""), "time")};
        visit(player);
    }
}

void RedisLeaderboardStore::ForEachIdentity(
    const std::function<void(IdentityKind, const std::string&, std::int64_t, bool)>& visit) {
    Connection redis(*this);
    const Reply devices = redis.Command({"HGETALL", "maivor:devices"});
    for (std::size_t i = 0; i + 1 < devices->elements; i += 2)
        visit(IdentityKind::Device, std::string(devices->element[i]->str, devices->element[i]->len),
              Number(std::string(devices->element[i + 1]->str, devices->element[i + 1]->len), "player id"),
              false);
    const Reply google = redis.Command({"HGETALL", "maivor:google"});
    const Reply proven = redis.Command({"HGETALL", "maivor:google-proven"});
    std::unordered_set<std::string> provenIds;
    for (std::size_t i = 0; i + 1 < proven->elements; i += 2)
        provenIds.emplace(proven->element[i]->str, proven->element[i]->len);
    for (std::size_t i = 0; i + 1 < google->elements; i += 2) {
        const std::string id(google->element[i]->str, google->element[i]->len);
        visit(IdentityKind::Google, id,
              Number(std::string(google->element[i + 1]->str, google->element[i + 1]->len), "player id"),
              provenIds.contains(id));
    }
}

void RedisLeaderboardStore::ForEachDailyScore(std::int32_t day,
                                              const std::function<void(const ScoreEntry&)>& visit) {
    Connection redis(*this);
    const Reply board =
        redis.Command({"ZRANGE", "maivor:daily:" + std::to_string(day), "0", "-1", "WITHSCORES"});
    for (std::size_t i = 0; i + 1 < board->elements; i += 2) {
        const std::string member(board->element[i]->str, board->element[i]->len);
        const std::string score(board->element[i + 1]->str, board->element[i + 1]->len);
        const auto colon = member.find(':');
        if (colon == std::string::npos) throw StoreError("Redis holds a bad board entry: \"" + member + "\"");
        visit(ScoreEntry{Number(member.substr(colon + 1), "player id"), -Number(score, "score"),
                         Number(member.substr(0, colon), "time")});
    }
}

void RedisLeaderboardStore::SeedPlayers(std::int64_t count, std::uint64_t seed, std::int64_t nowTicks) {
    if (count <= 0) return;
    Connection redis(*this);
    // The ids are taken at once, so players made meanwhile by messages get others.
    const Reply last = redis.Command({"INCRBY", "maivor:next-player", std::to_string(count)});
    if (last->type != REDIS_REPLY_INTEGER) throw StoreError("Redis gave no player id");
    const std::int64_t first = last->integer - count + 1;
    SeedPlayerSequence players(seed, nowTicks);
    // A batch is one round trip: a hash per player, then the players, devices and board in one
    // command each.
    constexpr std::int64_t Batch = 1000;
    for (std::int64_t n = 0; n < count; n += Batch) {
        const std::int64_t end = std::min(count, n + Batch);
        std::vector<std::string> ids{"ZADD", "maivor:players"};
        std::vector<std::string> devices{"HSET", "maivor:devices"};
        std::vector<std::string> board{"ZADD", "maivor:alltime"};
        for (std::int64_t k = n; k < end; ++k) {
            const SeedPlayerSequence::Player player = players.Next();
            const ScoreEntry entry{first + k, player.Score, player.Ticks};
            const std::string id = std::to_string(entry.PlayerId);
            const std::string ticks = std::to_string(entry.Ticks);
            const std::string member = Member(entry);
            redis.Append({"HSET", "maivor:player:" + id, "created", ticks, "best_score",
                          std::to_string(entry.Score), "best_ticks", ticks, "best_member", member});
            ids.insert(ids.end(), {id, id});
            devices.insert(devices.end(), {"seed-" + std::to_string(k), id});
            board.insert(board.end(), {std::to_string(-entry.Score), member});
        }
        redis.Append(ids);
        redis.Append(devices);
        redis.Append(board);
        for (std::int64_t k = n; k < end + 3; ++k) redis.Next("a seeding command");
    }
}

}  // namespace Maivor::Server
