/*
 * Looks for a playable seed in a coroutine that works for a slice of each frame. Restart takes the
 * data and a copy of the rule from the game and starts the search; after SetSearch the caller
 * starts it with StartSearch. Each step regenerates one shared table, binds the rule copy to it
 * and scores it with GetPassedActions. The best seed so far can be read at any moment, even while
 * the search runs.
 */
#include "core/rules/table_generator.h"

#include <algorithm>

#include "core/play/game.h"
#include "core/rules/next_round_source.h"
#include "engine/runtime/random.h"

namespace Maivor::Core {
namespace {
TableGenerator* g_instance = nullptr;
}

TableGenerator::TableGenerator() {
    g_instance = this;
    _frameStopwatch.Start();
}

TableGenerator::~TableGenerator() {
    // Only the registered instance clears the pointer, so destroying an older generator leaves a
    // newer one reachable.
    if (g_instance == this) g_instance = nullptr;
}

TableGenerator* TableGenerator::Instance() {
    return g_instance;
}

void TableGenerator::SetSearch(const Rule& importantRule, int width, int height,
                               std::vector<GenerationIconInfo> icons,
                               std::vector<std::vector<SingleCardSet>> singleCardSets,
                               float randomReplacementChance, float jumpChance) {
    _importantRule = std::make_unique<Rule>(importantRule);
    _data.Width = width;
    _data.Height = height;
    _data.Icons = std::move(icons);
    _data.SingleCardSets = std::move(singleCardSets);
    _data.RandomReplacementChance = randomReplacementChance;
    _data.JumpChance = jumpChance;
}

void TableGenerator::Restart(bool waitBeforeGenerating) {
    const Game* game = Game::Current();
    const auto* next = dynamic_cast<const NextRoundSource*>(game);
    const Rule* rule = nullptr;
    // The cast gives null for a game that prepares no next round, and then the current round's
    // data is used. A current game must exist when this is called.
    if (!game->Table || !next) {
        rule = game->Rule();
        _data = game->GetTableGenerationData();
    } else {
        rule = next->NextRule();
        _data = next->GetTableGenerationDataForNextRound();
    }
    _importantRule = rule ? std::make_unique<Rule>(*rule) : nullptr;
    StartSearch(waitBeforeGenerating);
}

void TableGenerator::StartSearch(bool waitBeforeGenerating) {
    // A seed is drawn before any table is tried, so BestSeed has a value even if no step runs or
    // no table scores.
    _bestSeed = Engine::Random::Range(0, 2147483647);
    _bestSeedFound = false;
    _bestSeedActions = 0;
    _useMaximumTime = false;
    _search.Stop();
    _search = StartRoutine(Search(waitBeforeGenerating));
}

Engine::Routine TableGenerator::Search(bool waitBeforeGenerating) {
    if (waitBeforeGenerating) co_await Seconds(1);
    for (;;) {
        if (_bestSeedFound) co_return;
        // The stopwatch was restarted when the previous slice began, so it now holds a whole
        // frame. After 0.020 s the slice is about 0.013 s; after 0.040 s the difference is
        // negative and the minimum of 0.01 s applies.
        const float slice =
            _useMaximumTime
                ? MaxUsedFrameTime
                : std::clamp(NormalTotalFrameTime - static_cast<float>(_frameStopwatch.ElapsedSeconds()),
                             MinUsedFrameTime, MaxUsedFrameTime);
        _frameStopwatch.Restart();
        while (!_bestSeedFound && _frameStopwatch.ElapsedSeconds() < slice) IterationStep();
        co_await NextFrame();
    }
}

void TableGenerator::IterationStep() {
    // Without a rule nothing is tried, and the seed drawn by StartSearch stands.
    if (!_importantRule) return;
    TrySeed(Engine::Random::Range(0, 2147483647));
}

int TableGenerator::TrySeed(std::int32_t seed) {
    _table.Regenerate(seed, _data.Width, _data.Height, _data.Icons, _data.SingleCardSets,
                      _data.RandomReplacementChance, _data.JumpChance);
    _table.SetRule(_importantRule.get());
    const int passed = GetPassedActions(_table, *_importantRule);
    // These rules accept the first seed tried whatever its score, and leave the best score
    // untouched.
    if (_importantRule->SingleCard || _importantRule->FakeRule()) {
        _bestSeed = seed;
        _bestSeedFound = true;
        return passed;
    }
    // The strict comparison keeps the earlier seed on a tie. Scores of 2, 3, 3 and 5 keep the
    // second seed through the third try, then accept the fourth.
    if (passed > _bestSeedActions) {
        _bestSeedActions = passed;
        _bestSeed = seed;
    }
    if (passed >= MinImportantRuleCells) {
        _bestSeed = seed;
        _bestSeedFound = true;
    }
    return passed;
}

int TableGenerator::GetPassedActions(Table& table, const Rule& importantRule) {
    int total = 0;
    int x = 0;
    while (x < table.Width()) {
        bool acted = false;
        for (int y = 0; y < table.Height(); ++y) {
            const ActOutcome outcome = table.TryAct(importantRule.Action, x, y, false);
            // A non-click act reports success even when no card matched, so the count is checked
            // too; otherwise the scan would restart forever.
            if (outcome.Result == GameActResult::Success && outcome.Removed > 0) {
                total += outcome.Removed;
                acted = true;
                break;
            }
        }
        if (acted) {
            // Cards that turn into others count as removed and may match again, so the total is
            // capped: 20 goes on, 21 stops.
            if (total > 20) return total;
            // An act can make cards in earlier columns match, so the scan starts over from the
            // left.
            x = 0;
        } else {
            ++x;
        }
    }
    return total;
}

}  // namespace Maivor::Core
