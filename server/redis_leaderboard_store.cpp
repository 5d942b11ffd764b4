/*
 * Keeps players, identities and boards in Redis and changes them through two Lua scripts, each run
 * of which Redis executes without interleaving other clients' commands. Apply turns a batch of
 * changes into one run; a Message queues its writes and sends them along with its next read, or in
 * Finish. Both borrow a Connection from a bounded pool for a single run, while the loading and
 * seeding methods hold one throughout. Boards are sorted sets of negated scores with zero-padded
 * members, so Redis' ascending order gives the highest score first, then the earlier time, then
 * the lower player id.
 */
#include "server/redis_leaderboard_store.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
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

// One round trip of a message. ARGV: the caller's device id (or ""), then records, each a kind and its
// fields: the message's writes in their order, then at most one read, whose answer the script gives
// beside the caller's player id (or false): {player, answer}. The player is found from the device;
// "ensure" comes before the message's first write and makes the player when there is none; when it
// may not, the script stops before any write and answers {false, false, "new player"}. Members are
// "<ticks, 19 digits>:<player id, 19 digits>" and board scores negated game scores.
constexpr const char* MessageScript = R"lua(
local device = ARGV[1]
local player = device ~= '' and redis.call('HGET', 'maivor:devices', device)
local function pad(id) return string.rep('0', 19 - #id) .. id end
local function name(id) return redis.call('HGET', 'maivor:player:' .. id, 'name') end
-- The player's all-time entry: {member, board score, name}, or false.
local function best(id)
  local member = redis.call('HGET', 'maivor:player:' .. id, 'best_member')
  local score = member and redis.call('ZSCORE', 'maivor:alltime', member)
  return score and {member, score, name(id)}
end
local answer = false
local i = 2
local n = #ARGV
while i <= n do
  local kind = ARGV[i]
  if kind == 'ensure' then -- platform id or "", now, "1" when a player may be made
    if not player then
      if ARGV[i + 3] ~= '1' then return {false, false, 'new player'} end
      player = tostring(redis.call('INCR', 'maivor:next-player'))
      redis.call('HSET', 'maivor:player:' .. player, 'created', ARGV[i + 2])
      redis.call('ZADD', 'maivor:players', player, player)
      redis.call('HSET', 'maivor:devices', device, player)
    end
    if ARGV[i + 1] ~= '' then redis.call('HSETNX', 'maivor:google', ARGV[i + 1], player) end
    i = i + 4
  elseif kind == 'best' then -- score, ticks, ticks in 19 digits, board score
    local key = 'maivor:player:' .. player
    local stored = redis.call('HMGET', key, 'best_score', 'best_member')
    if not stored[1] or tonumber(ARGV[i + 1]) > tonumber(stored[1]) then
      local old = stored[2]
      if old then redis.call('ZREM', 'maivor:alltime', old) end
      local member = ARGV[i + 3] .. ':' .. pad(player)
      redis.call('ZADD', 'maivor:alltime', ARGV[i + 4], member)
      redis.call('HSET', key, 'best_score', ARGV[i + 1], 'best_ticks', ARGV[i + 2], 'best_member', member)
    end
    i = i + 5
  elseif kind == 'daily' then -- day, board score, ticks in 19 digits
    local board = 'maivor:daily:' .. ARGV[i + 1]
    local old = redis.call('HGET', board .. ':members', player)
    local stored = old and redis.call('ZSCORE', board, old)
    if not stored or tonumber(ARGV[i + 2]) < tonumber(stored) then
      if old then redis.call('ZREM', board, old) end
      local member = ARGV[i + 3] .. ':' .. pad(player)
      redis.call('ZADD', board, ARGV[i + 2], member)
      redis.call('HSET', board .. ':members', player, member)
      redis.call('SADD', 'maivor:days', ARGV[i + 1])
    end
    i = i + 4
  elseif kind == 'onesignal' then -- id
    redis.call('HSET', 'maivor:player:' .. player, 'one_signal_id', ARGV[i + 1])
    i = i + 2
  elseif kind == 'prove' then -- platform id; 1 when the player holds it afterwards
    if redis.call('HEXISTS', 'maivor:google-proven', ARGV[i + 1]) == 1 then
      answer = redis.call('HGET', 'maivor:google', ARGV[i + 1]) == player and 1 or 0
    else
      redis.call('HSET', 'maivor:google', ARGV[i + 1], player)
      redis.call('HSET', 'maivor:google-proven', ARGV[i + 1], '1')
      answer = 1
    end
    i = i + 2
  elseif kind == 'card' then -- board
    answer = redis.call('ZCARD', ARGV[i + 1])
    i = i + 2
  elseif kind == 'slice' then -- board, first and last place (zero-based)
    local range = redis.call('ZRANGE', ARGV[i + 1], ARGV[i + 2], ARGV[i + 3], 'WITHSCORES')
    local names = {}
    for j = 1, #range, 2 do names[#names + 1] = name(string.match(range[j], ':0*(%d+)$')) end
    answer = {range, names, redis.call('ZCARD', ARGV[i + 1])}
    i = i + 4
  elseif kind == 'rank' then -- board, "1" for a daily board, the local board score
    local board = ARGV[i + 1]
    local member, named = false, false
    if player then
      local fields = redis.call('HMGET', 'maivor:player:' .. player, 'best_member', 'name')
      member, named = fields[1], fields[2]
      if ARGV[i + 2] == '1' then member = redis.call('HGET', board .. ':members', player) end
    end
    local score = member and redis.call('ZSCORE', board, member)
    local rank = score and redis.call('ZRANK', board, member)
    answer = {member or false, score or false, redis.call('ZCARD', board), rank or false,
              redis.call('ZCOUNT', board, '-inf', ARGV[i + 3]), named}
    i = i + 4
  elseif kind == 'friends' then -- how many, then the platform ids
    local count = tonumber(ARGV[i + 1])
    local found = {}
    for j = i + 2, i + 1 + count do
      local id = redis.call('HGET', 'maivor:google', ARGV[j])
      local entry = id and best(id)
      if entry then
        for _, field in ipairs(entry) do found[#found + 1] = field end
      end
    end
    answer = {found, player and best(player) or false}
    i = i + 2 + count
  else
    return redis.error_reply('unknown record ' .. kind)
  end
end
return {player or false, answer}
)lua";

// Scores must stay exact as Redis scores (doubles).
constexpr std::int64_t MaxExactScore = std::int64_t{1} << 53;

// Redis orders members of equal score by their bytes, so the zero padding makes that order the
// numeric one: ticks 5 of player 12 give "0000000000000000005:0000000000000000012". Nineteen
// digits hold the largest int64, and both numbers must be non-negative, since a minus sign would
// break the byte order. The 39 characters and the terminator fit in the buffer.
std::string Member(const ScoreEntry& entry) {
    char text[48];
    std::snprintf(text, sizeof text, "%019lld:%019lld", static_cast<long long>(entry.Ticks),
                  static_cast<long long>(entry.PlayerId));
    return text;
}

// The whole text must be one decimal number: empty text, trailing characters and values beyond
// int64 throw with what as the name of the field. Leading zeros are fine, so the padded halves of
// a member parse as they stand.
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
    // Without a colon the position is npos, and substr then takes the whole text as the host.
    address.Host = rest.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string port = rest.substr(colon + 1);
        // The end pointer is compared as well because from_chars stops quietly at the first
        // character that is no digit; "6379/2" would otherwise pass as 6379.
        const auto [end, failure] = std::from_chars(port.data(), port.data() + port.size(), address.Port);
        if (failure != std::errc() || end != port.data() + port.size() || address.Port < 1 ||
            address.Port > 65535)
            return Base::Fail("the port of " + url + " is not a number from 1 to 65535");
    }
    if (address.Host.empty() || address.Host.find_first_of("/@?#") != std::string::npos)
        return Base::Fail("the store " + url + " has no host name");
    return address;
}

// Owns one hiredis reply and frees it, with everything nested in it, exactly once. Pointers taken
// from inside the reply are good for as long as this object lives.
class RedisLeaderboardStore::Reply {
  public:
    explicit Reply(redisReply* reply) : _reply(reply) {}
    ~Reply() {
        if (_reply) freeReplyObject(_reply);
    }
    // The source is left null, so its destructor frees nothing.
    Reply(Reply&& other) noexcept : _reply(std::exchange(other._reply, nullptr)) {}
    Reply& operator=(Reply&& other) noexcept {
        // Without this test a self-move would free the reply and then keep the pointer to it.
        if (this != &other) {
            if (_reply) freeReplyObject(_reply);
            _reply = std::exchange(other._reply, nullptr);
        }
        return *this;
    }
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
    // Take may block until another operation gives its connection back, and it throws when a new
    // connection cannot be made; no Connection exists then, so nothing is released twice.
    explicit Connection(RedisLeaderboardStore& store) : _store(store), _context(store.Take()) {}
    // After Broken the context is null, which tells Release to give up the slot instead of pooling
    // a dead connection.
    ~Connection() { _store.Release(_context); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // One command and one round trip. args must not be empty, as its first element names the
    // command in an error.
    Reply Command(const std::vector<std::string>& args) {
        Append(args);
        return Next(args.front());
    }
    // Runs script on args, which hold two places for the command and the script before the key count
    // and the arguments. With writes, the replicas are waited for (WAIT) in the same round trip. A Redis
    // that no longer holds the script is given its text, which loads it again.
    Reply Run(const Script& script, std::vector<std::string>& args, bool writes) {
        // The first two places are overwritten in the caller's vector on every run, so a caller
        // may change an argument and run the same vector again, as Message::Run does.
        args[0] = "EVALSHA";
        args[1] = script.Digest;
        const bool replicate = writes && _store._waitReplicas > 0;
        // Goes round twice at most: a NOSCRIPT answer means that the script did not start, so
        // sending it again repeats no write. EVAL carries the text itself, and its answer is
        // final.
        for (bool retried = false;; retried = true) {
            Append(args);
            // WAIT must travel on the same connection right behind the script, since it counts the
            // replicas that hold this connection's earlier writes.
            if (replicate) Append(WaitCommand());
            Reply reply = NextReply();
            std::optional<Reply> acked;
            // The answer of WAIT is read before the script's answer is judged. Were it left unread
            // when an error is thrown, the next operation on this pooled connection would take it
            // for its own answer.
            if (replicate) acked.emplace(NextReply());
            if (!retried && reply->type == REDIS_REPLY_ERROR &&
                std::string_view(reply->str, reply->len).starts_with("NOSCRIPT")) {
                args[0] = "EVAL";
                args[1] = script.Text;
                continue;
            }
            Check(reply, "a script");
            // Reached after the script itself succeeded, so a script error is reported ahead of a
            // replica shortfall.
            if (acked) Replicated(*acked);
            return reply;
        }
    }
    // Pipelining: sends a command without waiting; Next gives the answers in the order sent.
    void Append(const std::vector<std::string>& args) {
        // The pointers refer to the strings in args, and the lengths go along so that ids holding
        // spaces or NUL bytes arrive unchanged.
        std::vector<const char*> argv;
        std::vector<std::size_t> lengths;
        for (const std::string& arg : args) {
            argv.push_back(arg.data());
            lengths.push_back(arg.size());
        }
        // hiredis formats the command into its own output buffer here, so args may be a temporary;
        // the bytes go out when an answer is asked for.
        if (redisAppendCommandArgv(_context, static_cast<int>(args.size()), argv.data(), lengths.data()) !=
            REDIS_OK)
            Broken();
    }
    // Each Append needs one matching Next or NextReply. command serves the error text alone and is
    // not compared with what was sent.
    Reply Next(const std::string& command) {
        Reply reply = NextReply();
        Check(reply, command);
        return reply;
    }

  private:
    Reply NextReply() {
        void* raw = nullptr;
        // redisGetReply first flushes the queued commands and then blocks for one answer. A
        // timeout counts as a failure like a lost connection, as a late answer would put all later
        // ones out of step.
        if (redisGetReply(_context, &raw) != REDIS_OK || raw == nullptr) Broken();
        return Reply(static_cast<redisReply*>(raw));
    }
    static void Check(const Reply& reply, const std::string& command) {
        // Looks at the outermost reply alone; the callers check the elements of an array answer
        // themselves.
        if (reply->type == REDIS_REPLY_ERROR)
            throw StoreError("Redis refused " + command + ": " + std::string(reply->str, reply->len));
    }
    std::vector<std::string> WaitCommand() const {
        // WAIT takes the number of replicas and then the time in milliseconds. The time should
        // stay below the read timeout set in Connect, or the read gives up before WAIT answers.
        return {"WAIT", std::to_string(_store._waitReplicas), std::to_string(_store._waitMillis)};
    }
    // The answer of WAIT: fails unless enough replicas hold the connection's writes.
    void Replicated(const Reply& acked) const {
        Check(acked, "WAIT");
        // WAIT answers with the number of replicas reached even when its time runs out, so the
        // number has to be compared: with two wanted, an answer of 1 throws.
        if (acked->type != REDIS_REPLY_INTEGER || acked->integer < _store._waitReplicas)
            throw StoreError("only " + std::to_string(acked->integer) + " of " +
                             std::to_string(_store._waitReplicas) +
                             " Redis replicas took the changes in time");
    }

    [[noreturn]] void Broken() {
        // Copied first, because errstr is a part of the context that is freed on the next line.
        const std::string why = _context->errstr;
        redisFree(_context);
        // Keeps the destructor from handing the freed context back to the pool.
        _context = nullptr;
        throw StoreError("Redis at " + _store._address.Host + ":" + std::to_string(_store._address.Port) +
                         " failed: " + why);
    }

    RedisLeaderboardStore& _store;
    // Null once Broken has closed it; no command may be sent after that.
    redisContext* _context;
};

// Connects and loads both scripts at once, so an unreachable Redis or a script it cannot compile
// throws here and not during the first message. A connection count below 1 is raised to 1, since
// with a limit of 0 Take could not hand out anything.
RedisLeaderboardStore::RedisLeaderboardStore(RedisAddress address, int waitReplicas, int waitMillis,
                                             int connections)
    : _address(std::move(address)),
      _waitReplicas(waitReplicas),
      _waitMillis(waitMillis),
      _maxConnections(connections < 1 ? 1 : connections) {
    _idle.push_back(Connect());
    // Counts idle and borrowed connections together; Take compares this with the limit.
    _open = 1;
    _apply.Text = ApplyScript;
    _message.Text = MessageScript;
    // Borrows the connection made above, which returns to the pool at the end of the constructor.
    Connection redis(*this);
    for (Script* script : {&_apply, &_message}) {
        const Reply digest = redis.Command({"SCRIPT", "LOAD", script->Text});
        if (digest->type != REDIS_REPLY_STRING) throw StoreError("Redis gave no digest for a script");
        // Later runs send this digest in place of the whole script text.
        script->Digest.assign(digest->str, digest->len);
    }
}

RedisLeaderboardStore::~RedisLeaderboardStore() {
    // Frees the idle connections alone, so all operations and messages must have ended before the
    // store is destroyed.
    for (redisContext* context : _idle) redisFree(context);
}

redisContext* RedisLeaderboardStore::Take() {
    std::unique_lock lock(_mutex);
    // Waits without a time limit until a connection is idle or there is room for one more. A
    // thread that already holds a Connection must therefore not start another operation on the
    // store: with a pool of one it would wait for itself.
    _released.wait(lock, [this] { return !_idle.empty() || _open < _maxConnections; });
    if (!_idle.empty()) {
        // The connection given back last goes out first.
        redisContext* context = _idle.back();
        _idle.pop_back();
        return context;
    }
    // The slot is claimed under the lock and the connection made outside it, so two threads cannot
    // both pass the limit and a slow connect does not hold up threads that are giving connections
    // back.
    ++_open;
    lock.unlock();
    try {
        return Connect();
    } catch (...) {
        // Gives the claimed slot back and wakes a waiter; without this each failed connect would
        // shrink the pool for good.
        Release(nullptr);
        throw;
    }
}

// A null context stands for a connection that was closed or could not be made: its slot is freed,
// so a later Take can connect anew.
void RedisLeaderboardStore::Release(redisContext* context) {
    {
        const std::lock_guard lock(_mutex);
        if (context)
            _idle.push_back(context);
        else
            --_open;
    }
    // One connection or slot became available, so waking one waiter is enough.
    _released.notify_one();
}

// Gives a connection that is ready for commands and that the caller must free or pool. Each
// failure path frees the context before it throws, since nothing else owns it yet.
redisContext* RedisLeaderboardStore::Connect() {
    const timeval timeout{10, 0};
    redisContext* context = redisConnectWithTimeout(_address.Host.c_str(), _address.Port, timeout);
    // hiredis gives null when it cannot allocate the context, and otherwise reports a failure in
    // err of a context that still has to be freed.
    if (!context || context->err) {
        const std::string why = context ? context->errstr : "out of memory";
        if (context) redisFree(context);
        throw StoreError("cannot reach Redis at " + _address.Host + ":" + std::to_string(_address.Port) +
                         ": " + why);
    }
    // The first timeout covered connecting alone; this one applies to each later read and write,
    // so a silent server makes a command fail after ten seconds.
    redisSetTimeout(context, timeout);
    if (_address.Password.empty()) return context;
    // The %b format takes a pointer and a length, so a password with spaces or percent signs is
    // sent as one argument.
    auto* reply = static_cast<redisReply*>(
        redisCommand(context, "AUTH %b", _address.Password.data(), _address.Password.size()));
    // A null reply means that the connection failed during AUTH; it is no more usable than a
    // refused one.
    const bool accepted = reply && reply->type != REDIS_REPLY_ERROR;
    if (reply) freeReplyObject(reply);
    if (!accepted) {
        redisFree(context);
        throw StoreError("Redis at " + _address.Host + ":" + std::to_string(_address.Port) +
                         " refused the password in MAIVOR_REDIS_PASSWORD");
    }
    return context;
}

// Packs the batch into a single script run, so other clients see all of it or none. Each record is
// a kind and a fixed number of fields, and the script steps over them by that number; a field
// added here needs the same change in ApplyScript's indexes and step.
void RedisLeaderboardStore::Apply(std::span<const StoreChange> changes) {
    // Two places for Run to fill with the command and the digest, then the number of keys, which
    // is 0 as the script builds its key names itself.
    std::vector<std::string> args{"", "", "0"};
    using Kind = StoreChange::Kind;
    for (const StoreChange& change : changes) {
        const std::string player = std::to_string(change.PlayerId);
        switch (change.What) {
            case Kind::AddPlayer:
                // The script also raises the player counter to at least this id, so ids given out
                // later do not collide with it.
                args.insert(args.end(), {"player", player, std::to_string(change.Ticks)});
                break;
            case Kind::LinkDevice:
                args.insert(args.end(), {"device", change.Text, player});
                break;
            case Kind::ClaimGoogleId:
                // A claim takes effect only while the platform id has no holder; the first claim
                // stays.
                args.insert(args.end(), {"claim", change.Text, player});
                break;
            case Kind::ProveGoogleId:
                // A proof displaces a holder who merely claimed the id, but not one who proved it
                // earlier.
                args.insert(args.end(), {"prove", change.Text, player});
                break;
            case Kind::SetBest:
            case Kind::SetDaily: {
                const ScoreEntry& entry = change.Entry;
                // Checked while the batch is still being put together, so a bad entry throws
                // before any change is sent. Negative ticks are refused because they would spoil
                // the fixed-width member.
                if (entry.Score < -MaxExactScore || entry.Score > MaxExactScore || entry.Ticks < 0)
                    throw StoreError("a score of " + std::to_string(entry.Score) +
                                     " cannot be kept in Redis");
                // The board's score is the negated score, so ascending order puts the highest first.
                const std::string boardScore = std::to_string(-entry.Score);
                // The best record carries the plain score for comparison with the stored one, and
                // the negated score for the board. The script replaces the entry only for a higher
                // score, so applying the same record twice has no further effect.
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
                // Deletes the boards of days before this one; the board of the day itself stays.
                args.insert(args.end(), {"prune", std::to_string(change.Day)});
                break;
        }
    }
    // No record was added to the three leading places, so the round trip is saved.
    if (args.size() == 3) return;
    // The temporary Connection lives to the end of this statement, so it is back in the pool as
    // soon as the answer is checked.
    Connection(*this).Run(_apply, args, true);
}

namespace {
std::string Text(const redisReply* reply) {
    // Built from the length rather than up to a NUL, so ids come back byte for byte.
    return {reply->str, reply->len};
}
bool IsText(const redisReply* reply) {
    // A missing value, and a Lua false, arrive as a nil reply and so count as no text.
    return reply->type == REDIS_REPLY_STRING;
}
std::string BoardKey(std::optional<std::int32_t> day) {
    // The names must match those the scripts build: day 20000 gives "maivor:daily:20000", and no
    // day the all-time board.
    return day ? "maivor:daily:" + std::to_string(*day) : std::string("maivor:alltime");
}
// A board entry from its member and board score.
std::optional<std::string> OptionalText(const redisReply* reply) {
    // Tells a missing value from an empty string, which is a value.
    if (!IsText(reply)) return std::nullopt;
    return Text(reply);
}
std::size_t Integer(const redisReply* reply) {
    // A negative number is refused before the cast, which would turn it into a huge count.
    if (reply->type != REDIS_REPLY_INTEGER || reply->integer < 0) throw StoreError("Redis gave no count");
    return static_cast<std::size_t>(reply->integer);
}
// Element at of an array answer.
const redisReply* Element(const redisReply* reply, std::size_t at) {
    // Redis cuts a Lua array off at its first nil, which is why the scripts put false in place of
    // missing values; a short array is refused here before it is indexed. The element still
    // belongs to the reply.
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements <= at)
        throw StoreError("Redis gave a short answer");
    return reply->element[at];
}
// The reverse of Member and of the negation: the member of ticks 5 and player 12 with the board
// score "-1500" gives the key {1500, 5, 12}.
RankKey BoardEntry(const std::string& member, const std::string& boardScore) {
    const auto colon = member.find(':');
    if (colon == std::string::npos) throw StoreError("Redis holds a bad board entry: \"" + member + "\"");
    return {-Number(boardScore, "score"), Number(member.substr(0, colon), "time"),
            Number(member.substr(colon + 1), "player id")};
}
}  // namespace

std::size_t RedisLeaderboardStore::Count(std::optional<std::int32_t> day) {
    // A board nobody has scored on does not exist as a key, and ZCARD answers 0 for it.
    const Reply count = Connection(*this).Command({"ZCARD", BoardKey(day)});
    return static_cast<std::size_t>(count->integer);
}

// A message's records wait here until a read needs the store; each round trip is one run of the message
// script on one connection of the pool.
class RedisLeaderboardStore::Message final : public SharedMessage {
  public:
    // Sends nothing yet. A missing device id and an empty one are treated alike: the script finds
    // no player for either. A message that writes must name a device, since a new player is stored
    // under it; MessageHandler refuses writing calls without one.
    Message(RedisLeaderboardStore& store, const PlayerIdentity& caller, std::int64_t nowTicks,
            std::int32_t day, std::function<bool()> admitNewPlayer)
        : _store(store),
          _device(caller.DeviceId.value_or("")),
          _googleId(caller.GoogleId.value_or("")),
          _now(nowTicks),
          _day(day),
          _admitNewPlayer(std::move(admitNewPlayer)) {}

    void SetScore(std::int64_t score) override {
        // Checked before Write, so a refused score leaves no record waiting.
        if (score < -MaxExactScore || score > MaxExactScore || _now < 0)
            throw StoreError("a score of " + std::to_string(score) + " cannot be kept in Redis");
        // Comes before the records are added, because "ensure" has to stand ahead of the first
        // record that needs the player.
        Write();
        const std::string ticks = std::to_string(_now);
        // The player id may not be known before the script runs, so a member is formatted with id
        // 0 and only its 19 digits of ticks are kept; the script appends the colon and the padded
        // id.
        const std::string paddedTicks = Member({0, score, _now}).substr(0, 19);
        // The board's score is the negated score, so ascending order puts the highest first.
        const std::string boardScore = std::to_string(-score);
        // Two records with different layouts: best is its kind and four fields, daily its kind and
        // three. Both compare with the stored entry inside the script, so a lower score leaves
        // that board as it was.
        _records.insert(_records.end(), {"best", std::to_string(score), ticks, paddedTicks, boardScore,
                                         "daily", std::to_string(_day), boardScore, paddedTicks});
    }
    void SetOneSignalId(const std::string& id) override {
        Write();
        _records.insert(_records.end(), {"onesignal", id});
    }
    bool LinkProvenGoogleId(const std::string& googleId) override {
        Write();
        // The caller needs the outcome now, so this write goes out in the read's place, taking the
        // waiting records with it. Write has marked the run as writing, so the replicas are waited
        // for as well.
        const Reply reply = Run({"prove", googleId});
        const redisReply* answer = reply->element[1];
        // The answer is 0 when another player proved this id before.
        return answer->type == REDIS_REPLY_INTEGER && answer->integer == 1;
    }

    std::optional<std::int64_t> Player() override {
        // Even an empty run answers with the player. It also sends whatever waits, so a player
        // made by this message's first write is found here. Without a device there is nothing to
        // look up.
        if (!_found && !_device.empty()) Run({});
        return _player;
    }
    std::size_t Count(std::optional<std::int32_t> day) override {
        // Index 0 is the all-time board and 1 a daily one. The slot does not tell days apart, so a
        // message must keep to one daily board.
        if (const auto known = _counts[day.has_value()]; known) return *known;
        const Reply reply = Run({"card", BoardKey(day)});
        return Remember(day, Integer(reply->element[1]));
    }
    std::vector<Row> Slice(std::optional<std::int32_t> day, std::size_t start, std::size_t count) override {
        std::vector<Row> rows;
        // With no rows asked for, the last place below would lie before the first, and at start 0
        // the subtraction would wrap around.
        if (count == 0) return rows;
        // ZRANGE includes its last place: start 10 and count 5 ask for 10 to 14. Places past the
        // end of the board are left out of the answer, so fewer rows may come back.
        const Reply reply =
            Run({"slice", BoardKey(day), std::to_string(start), std::to_string(start + count - 1)});
        const redisReply* answer = reply->element[1];
        const redisReply* range = Element(answer, 0);
        const redisReply* names = Element(answer, 1);
        // The range alternates member and score, so three rows give six elements beside three
        // names. Any other proportion would pair names with the wrong players.
        if (range->type != REDIS_REPLY_ARRAY || names->type != REDIS_REPLY_ARRAY ||
            names->elements * 2 != range->elements)
            throw StoreError("Redis gave no board slice");
        for (std::size_t i = 0; i < names->elements; ++i)
            rows.push_back({BoardEntry(Text(range->element[2 * i]), Text(range->element[2 * i + 1])),
                            OptionalText(names->element[i])});
        // The script sends the board's size along with each slice, so a Count after this needs no
        // round trip.
        Remember(day, Integer(Element(answer, 2)));
        return rows;
    }
    CallerRank RankOf(std::optional<std::int32_t> day, const RankKey& local) override {
        // The script counts the board scores up to the negated local score, so entries with an
        // equal score stand ahead too, the caller's own stored one included. With 2000, 1500 and
        // 1200 on the board, a local 1500 asks for "-1500" and gets 2. The ticks and player id of
        // local play no part.
        const Reply reply = Run({"rank", BoardKey(day), day ? "1" : "0", std::to_string(-local.Score)});
        const redisReply* answer = reply->element[1];
        CallerRank rank;
        const auto member = OptionalText(Element(answer, 0));
        const auto score = OptionalText(Element(answer, 1));
        // Either is missing when there is no player or no entry on this board; Stored then stays
        // empty, and the rank, which is nil too, must not be read as a number.
        if (member && score) {
            const RankKey key = BoardEntry(*member, *score);
            // The two types order their fields differently: RankKey starts with the score,
            // ScoreEntry with the player id.
            rank.Stored = ScoreEntry{key.PlayerId, key.Score, key.Ticks};
            // ZRANK counts from 0, so the rank is already the number of entries ahead.
            rank.StoredAhead = Integer(Element(answer, 3));
        }
        rank.Count = Remember(day, Integer(Element(answer, 2)));
        rank.LocalAhead = Integer(Element(answer, 4));
        rank.Name = OptionalText(Element(answer, 5));
        return rank;
    }
    Friends FriendEntries(std::span<const std::string> googleIds) override {
        // Answers again from the last read when the ids are the same and in the same order; a
        // write in between has dropped that answer.
        if (_friends && std::equal(googleIds.begin(), googleIds.end(), _friendIds.begin(), _friendIds.end()))
            return *_friends;
        // The count tells the script where the ids end: two friends give "friends", "2" and the
        // two ids.
        std::vector<std::string> record{"friends", std::to_string(googleIds.size())};
        record.insert(record.end(), googleIds.begin(), googleIds.end());
        const Reply reply = Run(std::move(record));
        const redisReply* answer = reply->element[1];
        const redisReply* found = Element(answer, 0);
        // Each entry is a member, a board score and a name in one flat list. Ids without a player
        // or without a best score are skipped by the script, so the entries do not line up with
        // googleIds.
        if (found->type != REDIS_REPLY_ARRAY || found->elements % 3 != 0)
            throw StoreError("Redis gave no friends' entries");
        Friends friends;
        for (std::size_t i = 0; i < found->elements; i += 3) friends.Entries.push_back(FriendRow(found, i));
        // The caller's own entry is an array, or nil when there is no player or no score, in which
        // case Mine stays unset.
        if (const redisReply* mine = Element(answer, 1); mine->type == REDIS_REPLY_ARRAY)
            friends.Mine = FriendRow(mine, 0);
        _friendIds.assign(googleIds.begin(), googleIds.end());
        _friends = friends;
        return friends;
    }

    void Finish() override {
        // Sends the writes made since the last round trip, if there are any. Without this call
        // they would be dropped with the message.
        if (_writing) Run({});
    }

  private:
    // Before each write: the message's first one makes the player when there is none. What the
    // message read before is no longer what the store holds.
    void Write() {
        // Asked for once per message; later writes can rely on the player being there. Without an
        // admission check the flag is "1" from the start; with one it starts as "0", so that the
        // script reports a missing player instead of making one.
        if (!_ensured) {
            _records.insert(_records.end(),
                            {"ensure", _googleId, std::to_string(_now), _admitNewPlayer ? "0" : "1"});
            // Points at the flag just added, so that Run can change it. Being the first record,
            // "ensure" takes places 0 to 3 and this is 3.
            _admission = _records.size() - 1;
        }
        _ensured = _writing = true;
        // The write may make the player, so an earlier answer of none no longer counts.
        _found = false;
        _counts[0] = _counts[1] = std::nullopt;
        _friends.reset();
    }

    // One round trip: the waiting records, then read. Gives {player, the read's answer}.
    Reply Run(std::vector<std::string> read) {
        // The records follow the command, the digest, the key count and the device. With the flag
        // at place 3 of the records, it is element 7 of args.
        const std::size_t recordsAt = 4;
        std::vector<std::string> args{"", "", "0", _device};
        args.insert(args.end(), _records.begin(), _records.end());
        args.insert(args.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        // The connection is borrowed for this one trip, so the message holds none between its
        // reads or while the admission check runs.
        Reply reply = Connection(_store).Run(_store._message, args, _writing);
        // A three-element answer comes solely from "ensure" when it stops; every complete run
        // gives two. The script stopped ahead of the first write, so the same records can be sent
        // again in full.
        if (reply->type == REDIS_REPLY_ARRAY && reply->elements == 3 && _admission) {
            // The device has no player yet; asked only then, so known players never wait for it.
            if (!_admitNewPlayer()) throw StoreError("no new player may be made now");
            args[recordsAt + *_admission] = "1";
            // If another message has made a player for this device in the meantime, the script
            // finds that player and the flag has no effect.
            reply = Connection(_store).Run(_store._message, args, _writing);
        }
        // Reached once Redis has answered without an error. The position of the flag refers to the
        // records being cleared, so it goes with them.
        _records.clear();
        _admission.reset();
        _writing = false;
        if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 2)
            throw StoreError("Redis gave no answer");
        const auto player = OptionalText(reply->element[0]);
        // The script answers false when the device has no player, which arrives as nil.
        _player = player ? std::optional(Number(*player, "player id")) : std::nullopt;
        // The script looks at the player after its writes, so the value is current until the next
        // Write.
        _found = true;
        return reply;
    }

    std::size_t Remember(std::optional<std::int32_t> day, std::size_t count) {
        // Valid until the next write, which may add an entry to either board.
        _counts[day.has_value()] = count;
        return count;
    }
    static Row FriendRow(const redisReply* fields, std::size_t at) {
        // Serves both the flat list, where at moves in steps of three, and the caller's single
        // entry at 0; the length is tested before three elements are read.
        if (fields->elements < at + 3) throw StoreError("Redis gave a bad friend's entry");
        return {BoardEntry(Text(fields->element[at]), Text(fields->element[at + 1])),
                OptionalText(fields->element[at + 2])};
    }

    // Not owned; the store must outlive the message.
    RedisLeaderboardStore& _store;
    std::string _device;    // "" for none
    std::string _googleId;  // "" for none
    // The one time used for the whole message, both as a new player's creation time and as the
    // time of its scores.
    std::int64_t _now;
    std::int32_t _day;
    // Empty when new players are not limited.
    std::function<bool()> _admitNewPlayer;
    std::vector<std::string> _records;      // writes waiting for the next round trip
    std::optional<std::size_t> _admission;  // in _records: whether "ensure" may make a player
    bool _writing = false;                  // whether _records holds any
    // Stays set for the rest of the message, unlike _writing, which each round trip clears.
    bool _ensured = false;
    bool _found = false;  // whether _player is what the store holds since the last write
    // Meaningful while _found is set; empty then means that the device has no player.
    std::optional<std::int64_t> _player;
    std::optional<std::size_t>
        _counts[2];  // the all-time and the day's board's size, read since the last write
    // The ids, in the order asked, that the kept friends answer belongs to.
    std::vector<std::string> _friendIds;
    std::optional<Friends> _friends;  // of _friendIds, read since the last write
};

std::unique_ptr<SharedMessage> RedisLeaderboardStore::Begin(const PlayerIdentity& caller,
                                                            std::int64_t nowTicks, std::int32_t day,
                                                            std::function<bool()> admitNewPlayer) {
    // Makes no round trip: Redis is first contacted by a read, a proven link or Finish.
    return std::make_unique<Message>(*this, caller, nowTicks, day, std::move(admitNewPlayer));
}

void RedisLeaderboardStore::ForEachPlayer(const std::function<void(const Player&)>& visit) {
    // Held for the whole walk, and visit runs while it is held, so visit must not call back into
    // the store, where it could wait for this very connection.
    Connection redis(*this);
    // Each player's score in this set is the player's own id, so the players come in ascending id
    // order. The list is read once; players added after it are not visited.
    const Reply ids = redis.Command({"ZRANGE", "maivor:players", "0", "-1"});
    for (std::size_t i = 0; i < ids->elements; ++i) {
        const std::string id(ids->element[i]->str, ids->element[i]->len);
        const Reply fields =
            redis.Command({"HMGET", "maivor:player:" + id, "name", "best_score", "best_ticks"});
        // Turns a field the hash lacks into no value, so a player without a name or a score is
        // still visited.
        auto text = [&fields](std::size_t at) -> std::optional<std::string> {
            const redisReply* field = fields->element[at];
            if (field->type != REDIS_REPLY_STRING) return std::nullopt;
            return std::string(field->str, field->len);
        };
        Player player;
        player.Id = Number(id, "player id");
        player.Name = text(0);
        // A best score must come with its time: if best_ticks is missing, the empty text makes
        // Number throw rather than rank the score at a made-up time.
        if (const auto score = text(1))
            player.Best =
                ScoreEntry{player.Id, Number(*score, "score"), Number(text(2).value_or(""), "time")};
        visit(player);
    }
}

void RedisLeaderboardStore::ForEachIdentity(
    const std::function<void(IdentityKind, const std::string&, std::int64_t, bool)>& visit) {
    // One connection serves the three reads below, and visit runs while it is held.
    Connection redis(*this);
    const Reply devices = redis.Command({"HGETALL", "maivor:devices"});
    // HGETALL answers a flat list of field and value in turn, so the device id is at i and its
    // player at i + 1. Devices have no proof, hence the false for each.
    for (std::size_t i = 0; i + 1 < devices->elements; i += 2)
        visit(IdentityKind::Device, std::string(devices->element[i]->str, devices->element[i]->len),
              Number(std::string(devices->element[i + 1]->str, devices->element[i + 1]->len), "player id"),
              false);
    const Reply google = redis.Command({"HGETALL", "maivor:google"});
    const Reply proven = redis.Command({"HGETALL", "maivor:google-proven"});
    // Gathered before the walk over the platform ids, so that each can be reported together with
    // whether it was proven.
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
    // Entries are visited in board order, the best first. A day without a board gives an empty
    // range and no visit.
    Connection redis(*this);
    const Reply board =
        redis.Command({"ZRANGE", "maivor:daily:" + std::to_string(day), "0", "-1", "WITHSCORES"});
    for (std::size_t i = 0; i + 1 < board->elements; i += 2) {
        const std::string member(board->element[i]->str, board->element[i]->len);
        const std::string score(board->element[i + 1]->str, board->element[i + 1]->len);
        const auto colon = member.find(':');
        if (colon == std::string::npos) throw StoreError("Redis holds a bad board entry: \"" + member + "\"");
        // Takes the member apart as BoardEntry does and undoes the negation, so visit gets the
        // game score.
        visit(ScoreEntry{Number(member.substr(colon + 1), "player id"), -Number(score, "score"),
                         Number(member.substr(0, colon), "time")});
    }
}

void RedisLeaderboardStore::SeedPlayers(std::int64_t count, std::uint64_t seed, std::int64_t nowTicks) {
    if (count <= 0) return;
    // Writes the players straight to their keys, without the scripts and without waiting for
    // replicas.
    Connection redis(*this);
    // The ids are taken at once, so players made meanwhile by messages get others.
    const Reply last = redis.Command({"INCRBY", "maivor:next-player", std::to_string(count)});
    if (last->type != REDIS_REPLY_INTEGER) throw StoreError("Redis gave no player id");
    // INCRBY answers with the last id taken: with the counter at 7 and a count of 3 it gives 10,
    // so the new players are 8, 9 and 10.
    const std::int64_t first = last->integer - count + 1;
    // One sequence runs across all batches, so where a batch ends has no influence on the players.
    SeedPlayerSequence players(seed, nowTicks);
    // A batch is one round trip: a hash per player, then the players, devices and board in one
    // command each.
    constexpr std::int64_t Batch = 1000;
    for (std::int64_t n = 0; n < count; n += Batch) {
        // The last batch may be short: 2500 players go out as 1000, 1000 and 500.
        const std::int64_t end = std::min(count, n + Batch);
        // Each of the three commands starts with its name and key and grows by one pair per
        // player.
        std::vector<std::string> ids{"ZADD", "maivor:players"};
        std::vector<std::string> devices{"HSET", "maivor:devices"};
        std::vector<std::string> board{"ZADD", "maivor:alltime"};
        for (std::int64_t k = n; k < end; ++k) {
            const SeedPlayerSequence::Player player = players.Next();
            const ScoreEntry entry{first + k, player.Score, player.Ticks};
            const std::string id = std::to_string(entry.PlayerId);
            const std::string ticks = std::to_string(entry.Ticks);
            const std::string member = Member(entry);
            // The hash is written without comparing scores, as the id was just taken and holds
            // none yet.
            redis.Append({"HSET", "maivor:player:" + id, "created", ticks, "best_score",
                          std::to_string(entry.Score), "best_ticks", ticks, "best_member", member});
            // ZADD takes the score first and then the member, and here the id is both.
            ids.insert(ids.end(), {id, id});
            // Numbered from 0 in each seeding and not by player id, so seeding again points these
            // devices at the new players.
            devices.insert(devices.end(), {"seed-" + std::to_string(k), id});
            board.insert(board.end(), {std::to_string(-entry.Score), member});
        }
        redis.Append(ids);
        redis.Append(devices);
        redis.Append(board);
        // One answer per player and three for the shared commands, so a full batch reads 1003.
        // Reading them here keeps answers from piling up and stops the seeding at the first batch
        // that has an error.
        for (std::int64_t k = n; k < end + 3; ++k) redis.Next("a seeding command");
    }
}

}  // namespace Maivor::Server
