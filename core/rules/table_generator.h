#pragma once
// The seed search. While the player reads the rule (or plays the round before), it tries random seeds for a
// slice of every frame, plays each candidate table in a quick simulation under the round's newest rule, and
// keeps the first seed whose table lets that rule be acted on MinImportantRuleCells times, or else the best
// seed seen so far. One long-lived component; its search is a routine it owns.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/rules/rule.h"
#include "core/rules/table.h"
#include "core/rules/table_generation_data.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/component.h"

namespace Maivor::Core {

class TableGenerator : public Engine::Component {
  public:
    static constexpr float MinUsedFrameTime = 0.01f;
    static constexpr float MaxUsedFrameTime = 0.025f;
    static constexpr float NormalTotalFrameTime = 1.0f / 30.0f;
    static constexpr int MinImportantRuleCells = 4;

    TableGenerator();
    ~TableGenerator() override;

    // The one table generator, or nullptr.
    static TableGenerator* Instance();

    // Starts a search for the round about to be played next: the current game's prepared round when it has
    // no table yet, otherwise the round after the one being played.
    void Restart(bool waitBeforeGenerating);
    // Tries one seed drawn from the global generator.
    void IterationStep();
    // Tries the given seed: generates its table, plays it, accepts or keeps it; returns the simulated acts.
    int TrySeed(std::int32_t seed);
    const Table& LastTable() const { return _table; }
    // A greedy player that only ever performs the rule's own act; the number of cards it acted on.
    static int GetPassedActions(Table& table, const Rule& importantRule);

    std::int32_t BestSeed() const { return _bestSeed; }
    bool BestSeedFound() const { return _bestSeedFound; }
    int BestSeedActions() const { return _bestSeedActions; }
    bool UseMaximumTime() const { return _useMaximumTime; }
    void SetUseMaximumTime(bool value) { _useMaximumTime = value; }
    bool IsSearching() const { return _search.IsRunning(); }

    // Draws a first seed, forgets the last search's results and starts searching (after a second of game
    // time when asked to wait). Restart does this after taking the round from the game.
    void StartSearch(bool waitBeforeGenerating);
    // Sets up a search by hand, without a game (tools, tests and benchmarks). The rule is copied.
    void SetSearch(const Rule& importantRule, int width, int height, std::vector<GenerationIconInfo> icons,
                   std::vector<std::vector<SingleCardSet>> singleCardSets, float randomReplacementChance,
                   float jumpChance);

  private:
    Engine::Routine Search(bool waitBeforeGenerating);

    std::int32_t _bestSeed = 0;
    bool _bestSeedFound = false;
    int _bestSeedActions = 0;
    bool _useMaximumTime = false;
    TableGenerationData _data;
    // The search plays its own copy of the rule: binding it to throw-away tables leaves the game's alone.
    std::unique_ptr<Rule> _importantRule;
    Engine::Stopwatch _frameStopwatch;
    Table _table;  // the throw-away table, generated again for every seed
    Engine::RoutineHandle _search;
};

}  // namespace Maivor::Core
