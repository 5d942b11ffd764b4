// The seed search on the fixed scenario: IterationSteps per second, table-generator draws per step, and as a
// correctness check the sum of GetPassedActions over the first 10,000 seeds of SubtractiveRandom(12345).
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/rules_scenario.h"
#include "core/rules/table_generator.h"

using namespace Maivor::Core;

namespace {
constexpr int CheckSeeds = 10'000;

// The rule comes as a pointer to member because each run builds its own scenario; `scenario.*rule`
// then picks the rule out of that object. The library may call this function several times with
// growing iteration counts, and the setup is repeated each time, outside the timing.
void SeedSearch(benchmark::State& state, Rule Bench::RulesScenario::*rule, int width, int height) {
    Bench::RulesScenario scenario;
    TableGenerator generator;
    generator.SetSearch(scenario.*rule, width, height, scenario.Generation, scenario.NoSingleCards, 0.5f,
                        0.5f);

    // The check has a fixed length, so its sum does not depend on how many iterations the library
    // chooses.
    SubtractiveRandom check(12345);
    std::int64_t passedSum = 0;
    for (int i = 0; i < CheckSeeds; ++i) passedSum += generator.TrySeed(check.Next(0, 2147483647));

    // A second generator from the same start, so the timed loop tries the check's seeds again from
    // the first one on.
    SubtractiveRandom seeds(12345);
    std::uint64_t draws = 0, steps = 0;
    // Read after the check, whose allocations are therefore left out of allocs/step.
    const std::uint64_t allocationsBefore = Bench::Allocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(generator.TrySeed(seeds.Next(0, 2147483647)));
        // The sum relies on DrawCount() starting again with each seed.
        draws += const_cast<Table&>(generator.LastTable()).Random().DrawCount();
        ++steps;
    }
    const auto allocations = Bench::Allocations() - allocationsBefore;
    // kIsRate makes the library divide the steps by the measured time.
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["draws/step"] = static_cast<double>(draws) / static_cast<double>(steps);
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["passed_sum_10k"] = static_cast<double>(passedSum);
}

void SubtractiveDraw(benchmark::State& state) {
    SubtractiveRandom random(12345);
    for (auto _ : state) benchmark::DoNotOptimize(random.NextDouble());
}
}  // namespace

BENCHMARK(SubtractiveDraw);
BENCHMARK_CAPTURE(SeedSearch, click_5x6, &Bench::RulesScenario::Click, 5, 6);
BENCHMARK_CAPTURE(SeedSearch, click_6x8, &Bench::RulesScenario::Click, 6, 8);
BENCHMARK_CAPTURE(SeedSearch, shake_5x6, &Bench::RulesScenario::Shake, 5, 6);
BENCHMARK_CAPTURE(SeedSearch, shake_6x8, &Bench::RulesScenario::Shake, 6, 8);
BENCHMARK_CAPTURE(SeedSearch, filtered_5x6, &Bench::RulesScenario::Filtered, 5, 6);
BENCHMARK_CAPTURE(SeedSearch, filtered_6x8, &Bench::RulesScenario::Filtered, 6, 8);

BENCHMARK_MAIN();
