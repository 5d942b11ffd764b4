// One message through the server's handler, without HTTP: the body is unscrambled, inflated and read,
// its calls run on the boards of 100,000 stored players, and the answer is encoded. The leaderboard
// viewer's message (SetMyScore, GetMyLeaderboardData, GetMaxLeaderboardPlace) of a stored player, once
// with a lower score (answered at once) and once with a new best (answered after its commit). Each reports
// the heap allocations of one message as "allocs/frame".
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "engine/runtime/clock.h"
#include "server/leaderboard_service.h"
#include "server/message_handler.h"
#include "server/sqlite_leaderboard_store.h"
#include "shared/leaderboard_type.h"
#include "shared/rpc_message_utility.h"
#include "tests/support/temp_folder.h"

namespace {

using Denovra::Utility::AnyValue;
using Ostrane::Messages::RpcCall;
using Ostrane::Messages::RpcMessage;
namespace Server = Maivor::Server;

const Ostrane::WireKeys Keys{"BENCHPASSPHRASE0123456789ABCD", "0123abcd-4567-89ef-0123-456789abcdef"};
constexpr std::int64_t StoredPlayers = 100'000;

std::vector<std::uint8_t> ViewerMessage(const std::string& device, std::int64_t score) {
    RpcMessage message;
    message.DeviceId = device;
    message.BundleVersion = "1.4.0";
    message.DevicePlatform = RpcMessage::Platform::Android;
    const auto board = AnyValue::From(Ostrane::LeaderboardType::AllTime);
    const auto friends = AnyValue::From(Denovra::Utility::Array<std::string>{});
    const auto level = AnyValue::From(std::int32_t{0});
    using Args = std::vector<AnyValue>;
    message.RpcCalls.push_back(RpcCall("SetMyScore", std::nullopt, Args{AnyValue::From(score), level}));
    message.RpcCalls.push_back(
        RpcCall("GetMyLeaderboardData", std::nullopt, Args{board, friends, level, AnyValue::From(score)}));
    message.RpcCalls.push_back(RpcCall("GetMaxLeaderboardPlace", std::nullopt, Args{board, friends, level}));
    return Denovra::Utility::RpcMessageUtility::Serialize(message, Keys);
}

// The server's parts on a SQLite file of their own; the log's lines are dropped.
struct BenchServer {
    TestSupport::TempFolder Folder{"message-bench"};
    Engine::SystemTimeSource Time;
    Server::ServerLog Log{[](Engine::LogLevel, std::string_view) {}};
    Server::SqliteLeaderboardStore Store{Folder.Path() / "board.sqlite", Settings()};
    Server::LeaderboardService Service{Store, Time};
    Server::MessageHandler Handler{Service, Keys, Limits(), Server::FunctionSettings{}, Log, Time};

    BenchServer() {
        Store.SeedPlayers(StoredPlayers, 20261223, Time.UtcTicks());
        Service.Rebuild();
    }
    static Server::SqliteStoreSettings Settings() {
        Server::SqliteStoreSettings settings;
        settings.FullSync = false;
        return settings;
    }
    static Server::MessageLimits Limits() {
        Server::MessageLimits limits;
        limits.Messages = {};
        limits.NewPlayers = {};
        return limits;
    }
};

BenchServer& Shared() {
    static BenchServer server;
    return server;
}

constexpr int Warming = 16;
constexpr int NewBestMessages = 20'000;

// Bodies made before the timing, so only the server's work is measured. Each new best is above every
// score sent before, in this run and in earlier ones.
std::vector<std::vector<std::uint8_t>> Bodies(bool newBest) {
    std::mt19937_64 random(7);
    std::vector<std::vector<std::uint8_t>> bodies;
    static std::int64_t best = 20'000'000;
    for (int i = 0; i < (newBest ? Warming + NewBestMessages : 4096); ++i) {
        const std::string device = "seed-" + std::to_string(random() % StoredPlayers);
        bodies.push_back(
            ViewerMessage(device, newBest ? ++best : static_cast<std::int64_t>(random() % 1000)));
    }
    return bodies;
}

void Run(benchmark::State& state, bool newBest) {
    BenchServer& server = Shared();
    const auto bodies = Bodies(newBest);
    std::mutex mutex;
    std::condition_variable answered;
    std::size_t done = 0, sent = 0, failed = 0, bytes = 0;
    const auto handle = [&] {
        server.Handler.Handle(bodies[sent++ % bodies.size()], "127.0.0.1", [&](Server::HandledMessage m) {
            const std::lock_guard lock(mutex);
            failed += m.Status != 200;
            bytes = m.Body.size();
            ++done;
            answered.notify_one();
        });
        std::unique_lock lock(mutex);
        answered.wait(lock, [&] { return done == sent; });
    };
    for (int i = 0; i < Warming; ++i) handle();  // warms the thread's buffers
    Bench::RunFramesCountingAllocations(state, handle);
    if (failed > 0) state.SkipWithError("a message was refused");
    state.counters["answer_bytes"] = static_cast<double>(bytes);
}

void BM_ViewerMessageLowerScore(benchmark::State& state) {
    Run(state, false);
}
void BM_ViewerMessageNewBest(benchmark::State& state) {
    Run(state, true);
}

BENCHMARK(BM_ViewerMessageLowerScore);
BENCHMARK(BM_ViewerMessageNewBest)->Iterations(NewBestMessages);

}  // namespace

BENCHMARK_MAIN();
