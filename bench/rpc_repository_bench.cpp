// Adding a score to the stored-call repository, in a real preference store: the repository is read,
// changed and stored whole at every add, so its size is what an add costs.
//   AddUnfoldedCall/1000    a stored call without a merge: what every score cost before scores folded,
//                           with 1,000 scores stored by a long time offline
//   AddScoreFoldingOld/1000 the first score after the update: it folds those 1,000 into one call
//   AddScoreFolded          every later score: the repository holds one score call
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/runtime/log.h"
#include "framework/network/rpc_client.h"
#include "framework/network/server_controller.h"
#include "framework/storage/encrypted_player_prefs.h"

namespace {

using Denovra::Utility::AnyValue;
using Denovra::Utility::EncryptedPlayerPrefs;
using Denovra::Utility::RpcCallMerge;
using Denovra::Utility::RpcClient;
using Denovra::Utility::ServerController;
using Ostrane::Messages::RpcCall;

constexpr const char* Key = ServerController::RpcCallsKey;

std::vector<AnyValue> ScoreArgs(std::int64_t score) {
    return {AnyValue::From(score), AnyValue::From(std::int32_t{0})};
}

struct Store {
    std::filesystem::path Folder = std::filesystem::temp_directory_path() / "maivor-rpc-repository-bench";
    Engine::LogCapture Quiet;

    Store() {
        std::filesystem::remove_all(Folder);
        Ostrane::Messages::RegisterWireTypes();
        const auto settings = Denovra::Utility::ResolveStorageSettings(std::nullopt);
        if (!settings.Ok() || !EncryptedPlayerPrefs::Open(Folder, *settings).Ok()) std::abort();
    }
    ~Store() {
        EncryptedPlayerPrefs::Close();
        std::filesystem::remove_all(Folder);
    }

    static void Fill(const std::vector<RpcCall>& calls) {
        if (!EncryptedPlayerPrefs::SetObject(Key, calls).Ok()) std::abort();
    }
};

std::vector<RpcCall> Scores(std::int64_t count) {
    std::vector<RpcCall> calls;
    for (std::int64_t score = 1; score <= count; ++score)
        calls.emplace_back("SetMyScore", std::nullopt, ScoreArgs(score));
    return calls;
}

// Each add starts from the same stored repository and a fresh client (no pending message).
void AddToStored(benchmark::State& state, const std::vector<RpcCall>& stored, const RpcCallMerge& merge) {
    Store store;
    std::int64_t score = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Store::Fill(stored);
        auto client = std::make_unique<RpcClient>("http://127.0.0.1:1/", Key, std::nullopt);
        state.ResumeTiming();
        client->AddRpcCall("SetMyScore", true, ScoreArgs(++score), nullptr, false, false, merge);
        benchmark::DoNotOptimize(client.get());
    }
    state.counters["stored after"] =
        static_cast<double>(EncryptedPlayerPrefs::GetOrCreateList<RpcCall>(Key).size());
}

void AddUnfoldedCall(benchmark::State& state) {
    AddToStored(state, Scores(state.range(0)), {});
}
BENCHMARK(AddUnfoldedCall)->Arg(1000)->Unit(benchmark::kMicrosecond);

void AddScoreFoldingOld(benchmark::State& state) {
    AddToStored(state, Scores(state.range(0)), ServerController::HigherScore);
}
BENCHMARK(AddScoreFoldingOld)->Arg(1000)->Unit(benchmark::kMicrosecond);

void AddScoreFolded(benchmark::State& state) {
    AddToStored(state, Scores(1), ServerController::HigherScore);
}
BENCHMARK(AddScoreFolded)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
