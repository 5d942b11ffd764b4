// maivor-cli simulate: one whole game played headless by a greedy player through the real round
// progression, seed search, table generation and acts. Same --seed, same output.
#include <cstdio>

#include "core/play/game.h"
#include "core/play/simulation.h"
#include "core/records/next_round_statistics_saved_game.h"
#include "core/rules/assets/asset_database.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scene.h"
#include "tools/cli/command.h"

namespace Maivor::Cli {
namespace {
using namespace Maivor::Core;

// Simulated cost of one stopwatch read, so the search's time slices hold a fixed number of seeds.
constexpr double StopwatchReadTime = 0.001;
}  // namespace

int SimulateCommand(const Args& arguments) {
    Args args = arguments;
    const auto assetsOption = TakeOption(args, "--assets");
    const auto seedOption = TakeOption(args, "--seed");
    const auto roundsOption = TakeOption(args, "--rounds");
    const auto misclickOption = TakeOption(args, "--misclick");
    const auto settingsOption = TakePathOption(args, "--prefs-settings");
    const auto dataDir = TakeDataDir(args);
    const bool resume = std::erase(args, std::string("--continue")) > 0;
    if (resume && !dataDir) throw UsageError("--continue needs --data-dir");
    if (!args.empty()) throw UsageError("unexpected argument '" + args[0] + "'");
    const auto seed = seedOption ? ParseInteger(*seedOption, "--seed", 0, INT32_MAX) : 0;
    const auto maxRounds = roundsOption ? ParseInteger(*roundsOption, "--rounds", 1, 1'000'000) : 1000;
    const double misclick = misclickOption ? ParseFraction(*misclickOption, "--misclick") : 0.0;

    const std::filesystem::path folder = AssetFolderOrDefault(assetsOption);
    Engine::LogCapture quiet;
    const auto db = AssetDatabase::Load(folder);
    if (db->ErrorCount() > 0 || !db->Config())
        throw RunError("asset folder '" + folder.string() +
                       "' has errors or no GameConfig (run maivor-cli validate)");
    const GameConfig& config = *db->Config();

    Engine::ManualTimeSource time;
    time.SetAdvancePerRead(StopwatchReadTime);
    Engine::Clock::Install(&time);
    Engine::Random::InitState(static_cast<std::uint64_t>(seed));
    Engine::Scene scene;
    const SimulationTiming timing;
    scene.SetFixedDeltaTime(timing.FrameTime);
    auto& generator = scene.Add(Engine::Object::Create("Table Generator")).AddComponent<TableGenerator>();
    GreedyPlayer player(static_cast<std::int32_t>(seed), misclick);

    // With a data folder the game is stored after every won round, as the screen after a round does, and
    // --continue rebuilds it from there.
    if (dataDir) {
        OpenPrefs(*dataDir, settingsOption, false);
        if (resume && !SavedGame::ProgressSaved()) throw UsageError("no saved game in " + dataDir->string());
        if (!resume) SavedGame::ClearSavedState();
    }
    Game& game = dataDir ? Game::Create<NextRoundStatisticsSavedGame>(config.InitialRounds, config)
                         : Game::Create<Game>(config.InitialRounds, config);
    auto* saved = dynamic_cast<SavedGame*>(&game);
    if (!resume) game.NextRound();
    for (std::int64_t round = 0; round < maxRounds && !game.IsOver(); ++round) {
        const std::int32_t tableSeed = SearchSeed(scene, generator, timing);
        game.GenerateTable(tableSeed);
        const std::string ruleName = game.Rules.back()->Name;
        const int width = game.Table->Width(), height = game.Table->Height();
        PlayRound(game, player, timing);
        std::printf("%d %d %s %dx%d %d %d %d %d %s\n", static_cast<int>(game.RoundIndex),
                    static_cast<int>(game.DifficulityIndex), ruleName.c_str(), width, height, tableSeed,
                    static_cast<int>(game.RoundCorrectActions), static_cast<int>(game.RoundErrorsMade),
                    static_cast<int>(game.Score), std::string(ToString(game.State)).c_str());
        if (game.State == GameState::WonRound) {
            game.NextRound();
            if (saved) saved->SaveState();
        }
    }
    game.Destroy();
    Engine::Clock::Install(nullptr);
    return 0;
}

}  // namespace Maivor::Cli
