// The action log of a 50-round game: serialising and storing it (what the screen after a round does), and
// loading and replaying it (what a restart does).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/play/simulation.h"
#include "core/records/saved_game.h"
#include "engine/runtime/log.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "tests/support/game_fixture.h"

using namespace Maivor::Core;
using Denovra::Utility::EncryptedPlayerPrefs;

namespace {
// Both benchmarks start from a StoredGame, which opens a preference store in a temporary folder
// and plays the rounds there with an automatic player. One then times SaveState, the other the
// creation of a SavedGame over what was saved. The store is reached through static calls, so only
// one StoredGame may exist at a time.
constexpr int Rounds = 50;

struct StoredGame {
    GameTesting::GameWorld World;
    std::filesystem::path Folder = std::filesystem::temp_directory_path() / "maivor-saved-game-bench";
    SavedGame* Game = nullptr;

    // The folder is cleared first so no earlier run's save is picked up, and the store is opened
    // before the game that uses it is created.
    StoredGame() {
        std::filesystem::remove_all(Folder);
        const auto settings = Denovra::Utility::ResolveStorageSettings(std::nullopt);
        if (!settings.Ok() || !EncryptedPlayerPrefs::Open(Folder, *settings).Ok()) std::abort();
        World.LoopOnly();
        Game = &Game::Create<SavedGame>(World.Config.InitialRounds, World.Config);
        GreedyPlayer player(1, 0);
        Game->NextRound();
        for (int round = 0; round < Rounds; ++round) {
            Game->GenerateTable(round + 1);
            PlayRound(*Game, player);
            // A lost round would leave a shorter log and make the figures incomparable, so it ends
            // the run.
            if (Game->State != GameState::WonRound) std::abort();
            Game->NextRound();
        }
    }
    // The game is destroyed while the store is still open, and the folder is removed only after
    // closing.
    ~StoredGame() {
        Game->Destroy();
        EncryptedPlayerPrefs::Close();
        std::filesystem::remove_all(Folder);
    }
};

void SerializeAndStore(benchmark::State& state) {
    Engine::LogCapture quiet;
    StoredGame stored;
    for (auto _ : state) stored.Game->SaveState();
    state.counters["actions"] = static_cast<double>(stored.Game->Actions().size());
    state.counters["bytes"] = static_cast<double>(stored.Game->GenerateGameSave().size());
}
BENCHMARK(SerializeAndStore)->Unit(benchmark::kMicrosecond);

void LoadAndReplay(benchmark::State& state) {
    Engine::LogCapture quiet;
    StoredGame stored;
    // Puts the full log in the store before timing starts.
    stored.Game->SaveState();
    for (auto _ : state) {
        auto& rebuilt = Game::Create<SavedGame>(stored.World.Config.InitialRounds, stored.World.Config);
        benchmark::DoNotOptimize(rebuilt.RoundIndex);
    }
    // The destructor destroys the game through this pointer, so it must name the current game, not
    // the one the constructor made.
    stored.Game = SavedGame::Current();
}
BENCHMARK(LoadAndReplay)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
