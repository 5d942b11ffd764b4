#pragma once
// The real server on a loopback port inside the test process, and a client that speaks the wire format
// through the real codec.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/result.h"
#include "engine/runtime/clock.h"
#include "server/http_endpoint.h"
#include "server/redis_leaderboard_store.h"
#include "server/sqlite_leaderboard_store.h"
#include "shared/leaderboard_player_data.h"
#include "shared/rpc_message_utility.h"
#include "tests/support/redis_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wire_fixture.h"

namespace ServerHarness {

using Ostrane::LeaderboardPlayerData;
using Ostrane::LeaderboardType;
using Ostrane::Messages::RpcCall;
using Ostrane::Messages::RpcMessage;
using Rows = Denovra::Utility::Array<LeaderboardPlayerData>;

using TestSupport::TempFolder;

// What a test server is made with, beside its database and clock.
// Rate limits are off unless a test sets them: tests send many messages from one address at once.
struct ServerSetup {
    bool FullSync = false;
    Maivor::Server::MessageLimits Limits = Unlimited();
    static Maivor::Server::MessageLimits Unlimited() {
        Maivor::Server::MessageLimits limits;
        limits.Messages = {};
        limits.NewPlayers = {};
        return limits;
    }
    Maivor::Server::PlatformSignInVerifier* Verifier = nullptr;  // not owned
    Maivor::Server::HttpSettings Http;
    std::string Store;  // redis://HOST:PORT: a Redis store instead of the SQLite file
    Maivor::Server::SqliteStoreSettings Sqlite = SmallLog();  // FullSync is taken from above
    static Maivor::Server::SqliteStoreSettings SmallLog() {
        Maivor::Server::SqliteStoreSettings settings;
        settings.LogFileBytes = 1 << 20;
        return settings;
    }
};

// The stores a test can run on: the SQLite file, or a redis-server of the test's own.
enum class StoreKind { Sqlite, Redis };
std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info);

// One store of a kind for a test: a SQLite file in a temporary folder, or a fresh redis-server.
class TestStore {
  public:
    // Whether a test on this kind can run here; the failure says why not.
    static Base::Result<void> Available(StoreKind kind);
    explicit TestStore(StoreKind kind);
    StoreKind Kind() const { return _kind; }
    const std::filesystem::path& Database() const { return _database; }
    // setup, made to use this store.
    ServerSetup Setup(ServerSetup setup = {}) const;
    // Every Redis key that starts with prefix (none for SQLite).
    std::vector<std::string> RedisKeys(const std::string& prefix) const;

  private:
    StoreKind _kind;
    TempFolder _folder;
    std::filesystem::path _database;
    std::unique_ptr<TestSupport::RedisProcess> _redis;
};

// Store, service, handler and endpoint on a free port, serving on a thread of their own.
class Server {
  public:
    Server(const std::filesystem::path& database, Engine::TimeSource& time, ServerSetup setup = {});
    ~Server();
    int Port() const { return _endpoint->Port(); }
    std::vector<std::string> Errors();  // error lines logged so far

  private:
    std::mutex _mutex;
    std::vector<std::string> _errors;
    Maivor::Server::ServerLog _log;
    std::unique_ptr<Maivor::Server::LeaderboardStore> _store;
    std::unique_ptr<Maivor::Server::LeaderboardService> _service;
    std::unique_ptr<Maivor::Server::MessageHandler> _handler;
    std::unique_ptr<Maivor::Server::HttpEndpoint> _endpoint;
    std::thread _thread;
};

struct Exchange {
    int Status = 0;  // 0: no HTTP answer at all
    std::optional<RpcMessage> Answer;
};

class Client {
  public:
    explicit Client(int port);
    // HTTPS, trusting only the certificate in this PEM file.
    Client(int port, const std::filesystem::path& trustedCertificate);
    Exchange Send(const RpcMessage& message);
    // A body made elsewhere, with its answer decoded.
    Exchange SendBody(const std::vector<std::uint8_t>& body,
                      const std::string& contentType = "application/octet-stream");
    // A raw body with extra headers; the HTTP status, 0 when the connection failed.
    int Post(const std::string& body, const httplib::Headers& headers = {});
    int Post(const std::vector<std::uint8_t>& body) { return Post(std::string(body.begin(), body.end())); }

  private:
    httplib::Client _http;
};

// Where the records of a durability log file end: its 8-byte header, then records of a 4-byte length,
// a 4-byte CRC and that many bytes, then zeros.
std::size_t LogEndOfRecords(const std::filesystem::path& file);

// A message from one player with the given calls.
RpcMessage From(const std::string& deviceId, std::vector<RpcCall> calls,
                std::optional<std::string> googleId = {});

RpcCall SetMyScore(std::int64_t score);
RpcCall GetLeaderboardSlice(LeaderboardType type, std::int32_t start, std::int32_t count,
                            std::vector<std::string> friends = {});
RpcCall GetMyLeaderboardData(LeaderboardType type, std::int64_t bestLocalScore,
                             std::vector<std::string> friends = {});
RpcCall GetMaxLeaderboardPlace(LeaderboardType type, std::vector<std::string> friends = {});
RpcCall Call(const std::string& function, std::vector<Denovra::Utility::AnyValue> args = {});

// The result of response i, converted; fails the test when the answer is missing or of another type.
Rows SliceResult(const Exchange& exchange, std::size_t i);
LeaderboardPlayerData MyDataResult(const Exchange& exchange, std::size_t i);
std::int32_t IntResult(const Exchange& exchange, std::size_t i);

}  // namespace ServerHarness
