// maivor-cli simulate: one whole game played headless by a greedy player through the real round
// progression, seed search, table generation and acts. Same --seed, same output.
#include <cstdio>

#include "core/assets/asset_database.h"
#include "core/game.h"
#include "core/subtractive_random.h"
#include "core/table_generator.h"
#include "engine/runtime/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scene.h"
#include "tools/cli/command.h"

namespace Maivor::Cli {
namespace {
using namespace Maivor::Core;

constexpr float FrameTime = 1.0f / 30.0f;
// Simulated cost of one stopwatch read, so the search's time slices hold a fixed number of seeds.
constexpr double StopwatchReadTime = 0.001;
// The pre-level screen waits at most this long for the search.
constexpr float MaxSearchTime = 3.0f;
// Seconds the player takes for one act.
constexpr float ThinkTime = 0.5f;

// Chooses the player's acts: a card that satisfies the table's rule, or with the misclick chance one that does not.
class GreedyPlayer {
public:
    GreedyPlayer(std::int32_t seed, double misclick) : _random(seed), _misclick(misclick) {}

    GameActResult Act(Game& game) {
        Table& table = *game.Table;
        const Rule& rule = *table.GetRule();
        _right.clear();
        _wrong.clear();
        for (const Card* card : table.Cards()) (rule.IsSatisfying(card) ? _right : _wrong).push_back(card);
        const bool misclick = _random.NextDouble() < _misclick && !_wrong.empty();
        if (!misclick && rule.Action != PlayerAction::Click) return game.TryAct(rule.Action, 0, 0);
        const auto& pool = misclick ? _wrong : _right;
        if (pool.empty()) return game.TryAct(PlayerAction::Click, 0, 0);
        const Card* card = pool[static_cast<std::size_t>(_random.Next(0, static_cast<int>(pool.size())))];
        return game.TryAct(PlayerAction::Click, card->X, card->Y);
    }

private:
    SubtractiveRandom _random;
    double _misclick;
    std::vector<const Card*> _right, _wrong;
};

std::int32_t SearchSeed(Engine::Scene& scene, TableGenerator& generator) {
    generator.Restart(false);
    generator.SetUseMaximumTime(true);
    for (float waited = 0; !generator.BestSeedFound() && waited < MaxSearchTime; waited += FrameTime) scene.Frame();
    return generator.BestSeed();
}
}  // namespace

int SimulateCommand(const Args& arguments) {
    Args args = arguments;
    const auto assetsOption = TakeOption(args, "--assets");
    const auto seedOption = TakeOption(args, "--seed");
    const auto roundsOption = TakeOption(args, "--rounds");
    const auto misclickOption = TakeOption(args, "--misclick");
    if (!args.empty()) throw UsageError("unexpected argument '" + args[0] + "'");
    const auto seed = seedOption ? ParseInteger(*seedOption, "--seed", 0, INT32_MAX) : 0;
    const auto maxRounds = roundsOption ? ParseInteger(*roundsOption, "--rounds", 1, 1'000'000) : 1000;
    const double misclick = misclickOption ? ParseFraction(*misclickOption, "--misclick") : 0.0;

    std::filesystem::path folder;
    if (assetsOption) {
        folder = AssetFolderArgument(*assetsOption);
    } else if (auto bundled = BundledAssets(); bundled && !std::filesystem::is_empty(*bundled)) {
        folder = *bundled;
    } else {
        folder = std::filesystem::path(MAIVOR_BUNDLED_ASSETS).parent_path() / "tests" / "assets";
    }
    Engine::LogCapture quiet;
    const auto db = AssetDatabase::Load(folder);
    if (db->ErrorCount() > 0 || !db->Config())
        throw UsageError("asset folder '" + folder.string() + "' has errors or no GameConfig (run maivor-cli validate)");
    const GameConfig& config = *db->Config();

    Engine::ManualTimeSource time;
    time.SetAdvancePerRead(StopwatchReadTime);
    Engine::Clock::Install(&time);
    Engine::Random::InitState(static_cast<std::uint64_t>(seed));
    Engine::Scene scene;
    scene.SetFixedDeltaTime(FrameTime);
    auto& generator = scene.Add(Engine::Object::Create("Table Generator")).AddComponent<TableGenerator>();
    GreedyPlayer player(static_cast<std::int32_t>(seed), misclick);

    Game& game = Game::Create<Game>(config.InitialRounds, config);
    game.NextRound();
    for (std::int64_t round = 0; round < maxRounds && !game.IsOver(); ++round) {
        const std::int32_t tableSeed = SearchSeed(scene, generator);
        game.GenerateTable(tableSeed);
        const std::string ruleName = game.Rules.back()->Name;
        const int width = game.Table->Width(), height = game.Table->Height();
        while (game.State == GameState::Playing) {
            game.Update(ThinkTime);
            if (game.State != GameState::Playing) break;
            player.Act(game);
        }
        std::printf("%d %d %s %dx%d %d %d %d %d %s\n", static_cast<int>(game.RoundIndex),
                    static_cast<int>(game.DifficulityIndex), ruleName.c_str(), width, height, tableSeed,
                    static_cast<int>(game.RoundCorrectActions), static_cast<int>(game.RoundErrorsMade),
                    static_cast<int>(game.Score), std::string(ToString(game.State)).c_str());
        if (game.State == GameState::WonRound) game.NextRound();
    }
    game.Destroy();
    Engine::Clock::Install(nullptr);
    return 0;
}

}  // namespace Maivor::Cli
