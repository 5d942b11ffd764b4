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

// The parsers write straight into the given options, so that object has to outlive the returned
// group. A value that fails to parse leaves its field as it was.
Base::OptionGroup SimulateOptionGroup(SimulateOptions& options) {
    // Builds a parser for one range and one field. The limits are copied; target is a reference to
    // the caller's field, so the inner function can still use it after this one has returned.
    const auto integer = [](std::int64_t min, std::int64_t max, std::int64_t& target) {
        return [min, max, &target](const std::string& value) -> Base::Result<void> {
            const Base::Result<std::int64_t> number = IntegerValue(value, min, max);
            if (!number) return Base::Fail(number.Error());
            target = *number;
            return Base::Success();
        };
    };
    // The seed stops at INT32_MAX because the player takes it as a 32-bit number. The defaults in
    // these texts are only words: without an option the field keeps the value it came with.
    return {"simulate (maivor-cli)",
            {Base::Value("--seed", "N", "seeds the global random generator and the player (default 0)",
                         integer(0, INT32_MAX, options.Seed)),
             Base::Value("--rounds", "N", "play at most N rounds (default 1000)",
                         integer(1, 1'000'000, options.Rounds)),
             Base::Value("--misclick", "P", "the player's chance of a wrong tap per act, 0 to 1",
                         [&options](const std::string& value) -> Base::Result<void> {
                             const Base::Result<double> chance = FractionValue(value);
                             if (!chance) return Base::Fail(chance.Error());
                             options.Misclick = *chance;
                             return Base::Success();
                         }),
             Base::Flag("--continue", "go on from the game stored in --data-dir", options.Continue)}};
}

// Plays in a fixed order: seed the clock, the random generator and the player, open the store,
// make the game, then search a seed, deal and play round by round. The seeding comes before the
// scene and the game exist, so their random draws follow --seed too.
int SimulateCommand(const Args& args, const Options& options) {
    const auto& dataDir = options.DataDir;
    const bool resume = options.Simulate.Continue;
    if (resume && !dataDir) throw UsageError("--continue needs --data-dir");
    if (!args.empty()) throw UsageError("unexpected argument '" + args[0] + "'");
    const std::int64_t seed = options.Simulate.Seed;
    const std::int64_t maxRounds = options.Simulate.Rounds;
    const double misclick = options.Simulate.Misclick;

    const std::filesystem::path folder = AssetFolderOrDefault(options.Assets);
    Engine::LogCapture quiet;
    const auto db = AssetDatabase::Load(folder);
    if (db->ErrorCount() > 0 || !db->Config())
        throw RunError("asset folder '" + folder.string() +
                       "' has errors or no GameConfig (run maivor-cli validate)");
    const GameConfig& config = *db->Config();

    Engine::ManualTimeSource time;
    // Time moves by reads instead of by the machine's speed: 50 reads advance it by 0.05 on a slow
    // computer and a fast one alike.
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
        OpenPrefs(*dataDir, options.PrefsSettings, false);
        // Can only be asked once the store is open. The check for a missing --data-dir needs no
        // store and comes first.
        if (resume && !SavedGame::ProgressSaved()) throw UsageError("no saved game in " + dataDir->string());
        // Without --continue a game already stored in the folder is dropped, so the new game does
        // not start from the old log.
        if (!resume) SavedGame::ClearSavedState();
    }
    Game& game = dataDir ? Game::Create<NextRoundStatisticsSavedGame>(config.InitialRounds, config)
                         : Game::Create<Game>(config.InitialRounds, config);
    // Null for the plain Game used without a data folder, which is how saving is skipped below.
    auto* saved = dynamic_cast<SavedGame*>(&game);
    // The loop saves after moving on to the next round, so a stored game already stands in a round
    // that waits to be played. Only a new game needs this step.
    if (!resume) game.NextRound();
    // Counts the rounds of this run, not those played before --continue. A game that is already
    // over plays none.
    for (std::int64_t round = 0; round < maxRounds && !game.IsOver(); ++round) {
        const std::int32_t tableSeed = SearchSeed(scene, generator, timing);
        game.GenerateTable(tableSeed);
        // Rule and size are taken before play, so the printed line describes the table as it was
        // dealt.
        const std::string ruleName = game.Rules.back()->Name;
        const int width = game.Table->Width(), height = game.Table->Height();
        PlayRound(game, player, timing);
        std::printf("%d %d %s %dx%d %d %d %d %d %s\n", static_cast<int>(game.RoundIndex),
                    static_cast<int>(game.DifficulityIndex), ruleName.c_str(), width, height, tableSeed,
                    static_cast<int>(game.RoundCorrectActions), static_cast<int>(game.RoundErrorsMade),
                    static_cast<int>(game.Score), std::string(ToString(game.State)).c_str());
        // Moving on comes before saving. With --rounds 1 and a won round, the store holds the next
        // round ready to play, and --continue starts there. A round that was not won is not saved
        // here.
        if (game.State == GameState::WonRound) {
            game.NextRound();
            if (saved) saved->SaveState();
        }
    }
    game.Destroy();
    // Detaches the clock from the local time source before that goes out of scope.
    Engine::Clock::Install(nullptr);
    return 0;
}

}  // namespace Maivor::Cli
