/*
 * Runs the whole server inside the test process and talks to it over real HTTP. Server stacks
 * store, service, message handler and endpoint, then listens on its own thread; Client encodes a
 * message, posts it and decodes the answer into an Exchange. Tests build messages from the call
 * makers and From, and read answers by call index through the result helpers, which report a test
 * failure when a result is missing or of another type. TestStore supplies the SQLite path or the
 * Redis process and must outlive the Server that uses it.
 */
#include "tests/server/server_harness.h"

#include <gtest/gtest.h>

#include <hiredis/hiredis.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <random>

namespace ServerHarness {

using Denovra::Utility::AnyValue;
using Denovra::Utility::Array;

// Throws when the Redis address cannot be parsed or no port can be bound, both before the thread
// starts. The log callback uses _mutex and _errors, which are declared before _log and so exist
// before it and outlast it. It takes the lock because lines can come from the serving side while a
// test reads them.
Server::Server(const std::filesystem::path& database, Engine::TimeSource& time, ServerSetup setup)
    : _log([this](Engine::LogLevel level, std::string_view text) {
          if (level != Engine::LogLevel::Error) return;
          const std::lock_guard lock(_mutex);
          _errors.emplace_back(text);
      }) {
    using namespace Maivor::Server;
    // An empty Store means SQLite. FullSync from the setup then replaces the one inside its Sqlite
    // settings, so setting only the inner one has no effect.
    if (setup.Store.empty()) {
        Maivor::Server::SqliteStoreSettings settings = setup.Sqlite;
        settings.FullSync = setup.FullSync;
        _store = std::make_unique<SqliteLeaderboardStore>(database, settings, &_log);
    } else {
        const auto address = ParseRedisUrl(setup.Store);
        if (!address) throw std::runtime_error(address.Error());
        _store = std::make_unique<RedisLeaderboardStore>(*address);
    }
    // Each layer is handed the one made before it, and the members are declared in this same
    // order, so they are destroyed from the endpoint back to the store.
    _service = std::make_unique<LeaderboardService>(*_store, time);
    // Done before anything listens, so no request can reach the service ahead of it.
    _service->Rebuild();
    _handler = std::make_unique<MessageHandler>(*_service, WireFixture::TestKeys, setup.Limits,
                                                FunctionSettings{}, _log, time, setup.Verifier);
    _endpoint = std::make_unique<HttpEndpoint>(*_handler, _log, setup.Http);
    // Port 0 lets the system pick a free one, so servers in parallel tests do not collide. Binding
    // here, not on the thread, makes Port() valid for the probe below.
    if (!_endpoint->Bind("127.0.0.1", 0)) throw std::runtime_error("no port for the test server");
    _thread = std::thread([this] { _endpoint->Listen(); });
    // Answers once listening.
    httplib::Client probe("127.0.0.1", Port());
    // Any HTTP answer ends the wait, whatever its status. There are at most 200 tries with 5 ms
    // between them, about one second of sleep.
    for (int i = 0; i < 200 && !probe.Get("/"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Stop makes Listen return so that join can finish. The join must come before the members go, as
// the thread still uses _endpoint and a joinable std::thread may not be destroyed.
Server::~Server() {
    _endpoint->Stop();
    _thread.join();
}

// Returns a copy made under the lock, so the caller's list does not change while the server goes
// on logging.
std::vector<std::string> Server::Errors() {
    const std::lock_guard lock(_mutex);
    return _errors;
}

// Becomes the last part of the test's name, where GoogleTest accepts no spaces or punctuation.
std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Redis";
}

// Meant to be asked before a TestStore is made, so that a test can skip itself with this text.
Base::Result<void> TestStore::Available(StoreKind kind) {
    if (kind == StoreKind::Redis && TestSupport::RedisProcess::Program().empty())
        return Base::Fail(
            "redis-server is not installed (scripts/install-deps.sh installs it): the Redis "
            "store is not tested");
    return Base::Success();
}

// The folder must be declared before the path that is built from it. Both are made for Redis too,
// though the server then ignores the path.
TestStore::TestStore(StoreKind kind)
    : _kind(kind), _folder("store"), _database(_folder.Path() / "board.sqlite") {
    // These tests check what the store holds and answers; what survives a crash of Redis is the
    // shared store test's, on a redis-server that syncs every write.
    if (kind == StoreKind::Redis)
        _redis = std::make_unique<TestSupport::RedisProcess>(TestSupport::RedisProcess::Sync::EverySecond);
}

// Replaces any Store already in the setup, so the kind of this TestStore decides.
ServerSetup TestStore::Setup(ServerSetup setup) const {
    setup.Store = _redis ? _redis->Url() : "";
    return setup;
}

std::vector<std::string> TestStore::RedisKeys(const std::string& prefix) const {
    std::vector<std::string> keys;
    if (!_redis) return keys;
    redisContext* context = redisConnect("127.0.0.1", _redis->Port());
    if (!context || context->err) throw std::runtime_error("cannot reach the test's redis-server");
    const std::string pattern = prefix + "*";
    // KEYS takes a glob pattern, so a prefix with *, ? or [ in it would match as a pattern and not
    // as plain text.
    auto* reply = static_cast<redisReply*>(redisCommand(context, "KEYS %s", pattern.c_str()));
    for (std::size_t i = 0; reply && i < reply->elements; ++i)
        keys.emplace_back(reply->element[i]->str, reply->element[i]->len);
    if (reply) freeReplyObject(reply);
    redisFree(context);
    // Redis returns keys in no set order; sorting lets tests compare whole lists.
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::size_t LogEndOfRecords(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t at = 8;
    // Goes on only while a full 8-byte record head fits. The length is little-endian: bytes 10 01
    // 00 00 (hex) give 272. The cast to unsigned char keeps bytes above 7F from being
    // sign-extended.
    while (at + 8 <= bytes.size()) {
        std::uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
            length |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        if (length == 0) break;
        // A first record of 100 bytes moves the offset from 8 to 116. The CRC is stepped over, not
        // compared.
        at += 8 + length;
    }
    return at;
}

Client::Client(int port) : _http("127.0.0.1", port) {
    _http.set_read_timeout(30, 0);
    _http.set_tcp_nodelay(true);
}

Client::Client(int port, const std::filesystem::path& trustedCertificate)
    : _http("https://127.0.0.1:" + std::to_string(port)) {
    _http.set_read_timeout(30, 0);
    _http.set_tcp_nodelay(true);
    _http.set_ca_cert_path(trustedCertificate.c_str());
    // With verification on, a server showing another certificate fails the connection, which the
    // caller sees as status 0.
    _http.enable_server_certificate_verification(true);
}

Exchange Client::Send(const RpcMessage& message) {
    return SendBody(Denovra::Utility::RpcMessageUtility::Serialize(message, WireFixture::TestKeys));
}

Exchange Client::SendBody(const std::vector<std::uint8_t>& body, const std::string& contentType) {
    const auto response = _http.Post("/", std::string(body.begin(), body.end()), contentType.c_str());
    Exchange exchange;
    // Leaves Status 0 and no Answer. A status other than 200, or a 200 whose body cannot be
    // decoded, also leaves Answer empty but keeps the status.
    if (!response) return exchange;
    exchange.Status = response->status;
    if (response->status == 200) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(response->body.data());
        auto read = Denovra::Utility::RpcMessageUtility::Deserialize(std::span(bytes, response->body.size()),
                                                                     WireFixture::TestKeys);
        if (read) exchange.Answer = std::move(*read);
    }
    return exchange;
}

int Client::Post(const std::string& body, const httplib::Headers& headers) {
    const auto response = _http.Post("/", headers, body, "application/octet-stream");
    return response ? response->status : 0;
}

RpcMessage From(const std::string& deviceId, std::vector<RpcCall> calls,
                std::optional<std::string> googleId) {
    RpcMessage message;
    message.DeviceId = deviceId;
    message.GoogleId = std::move(googleId);
    message.BundleVersion = "1.0";
    message.DevicePlatform = RpcMessage::Platform::Android;
    message.RpcCalls = std::move(calls);
    return message;
}

RpcCall Call(const std::string& function, std::vector<AnyValue> args) {
    return RpcCall(function, std::nullopt, std::move(args));
}

// The integer widths are spelled out because the value's type travels with it: the hand-written
// calls in the tests name System.Int64 and System.Int32 here.
RpcCall SetMyScore(std::int64_t score) {
    return Call("SetMyScore", {AnyValue::From(score), AnyValue::From(std::int32_t{0})});
}

// The wire order differs from the parameters: board, friends, a zero, then start and count.
RpcCall GetLeaderboardSlice(LeaderboardType type, std::int32_t start, std::int32_t count,
                            std::vector<std::string> friends) {
    return Call("GetLeaderboardSlice",
                {AnyValue::From(type), AnyValue::From(Array<std::string>(std::move(friends))),
                 AnyValue::From(std::int32_t{0}), AnyValue::From(start), AnyValue::From(count)});
}

RpcCall GetMyLeaderboardData(LeaderboardType type, std::int64_t bestLocalScore,
                             std::vector<std::string> friends) {
    return Call("GetMyLeaderboardData",
                {AnyValue::From(type), AnyValue::From(Array<std::string>(std::move(friends))),
                 AnyValue::From(std::int32_t{0}), AnyValue::From(bestLocalScore)});
}

RpcCall GetMaxLeaderboardPlace(LeaderboardType type, std::vector<std::string> friends) {
    return Call("GetMaxLeaderboardPlace",
                {AnyValue::From(type), AnyValue::From(Array<std::string>(std::move(friends))),
                 AnyValue::From(std::int32_t{0})});
}

namespace {
// Gives a pointer into the exchange, valid only as long as that lives, or null after reporting a
// failure. ASSERT macros cannot be used in a function that returns a value, hence ADD_FAILURE and
// an early return.
const Ostrane::Messages::RpcArgument* Result(const Exchange& exchange, std::size_t i) {
    EXPECT_EQ(exchange.Status, 200);
    if (!exchange.Answer || exchange.Answer->RpcResponses.size() <= i) {
        ADD_FAILURE() << "no response " << i;
        return nullptr;
    }
    const auto& response = exchange.Answer->RpcResponses[i];
    if (!response.Result) {
        ADD_FAILURE() << "response " << i << " has no result";
        return nullptr;
    }
    return &*response.Result;
}
}  // namespace

// Returns a copy, so passing a temporary Exchange is fine. On failure the empty array lets the
// test run on, so check its size before indexing.
Rows SliceResult(const Exchange& exchange, std::size_t i) {
    const auto* result = Result(exchange, i);
    const Rows* rows = result ? result->Arg().Get<Rows>() : nullptr;
    if (rows == nullptr) {
        ADD_FAILURE() << "response " << i << " is not an array of rows";
        return {};
    }
    return *rows;
}

LeaderboardPlayerData MyDataResult(const Exchange& exchange, std::size_t i) {
    const auto* result = Result(exchange, i);
    const auto* row = result ? result->Arg().Get<LeaderboardPlayerData>() : nullptr;
    if (row == nullptr) {
        ADD_FAILURE() << "response " << i << " is not a row";
        return {};
    }
    return *row;
}

// The type must match exactly: a 64-bit integer also counts as a failure. The -1 returned then is
// no possible board count.
std::int32_t IntResult(const Exchange& exchange, std::size_t i) {
    const auto* result = Result(exchange, i);
    const auto* value = result ? result->Arg().Get<std::int32_t>() : nullptr;
    if (value == nullptr) {
        ADD_FAILURE() << "response " << i << " is not a 32-bit integer";
        return -1;
    }
    return *value;
}

}  // namespace ServerHarness
