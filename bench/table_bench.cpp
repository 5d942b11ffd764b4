// Table generation and acts on a 6x8 table: the building blocks of the seed search.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "core/rules/conditions/card_filters.h"
#include "core/rules/conditions/color_conditions.h"
#include "core/rules/conditions/number_conditions.h"
#include "core/rules/rule.h"
#include "core/rules/table.h"

using namespace Maivor::Core;
using namespace Maivor::Core::Conditions;

namespace {
// Icons, conditions and rules point at other members of the same object, so a copy would still
// point into the one it was made from. Build it in place and keep it alive as long as the tables
// that use it.
struct Scenario {
    CardColor red, blue, green;
    CardCategory flies, water;
    CardIcon icons[4];
    std::vector<GenerationIconInfo> generation;
    IncludesColorCondition isRed;
    CompareWithMyNumberCondition greater;
    NeighbourFiler neighbours;
    Rule click, filtered;

    Scenario() {
        red.Name = "Red", blue.Name = "Blue", green.Name = "Green";
        for (int i = 0; i < 4; ++i) {
            icons[i].Name = "Icon" + std::to_string(i);
            // Odd icons get water, even ones flies.
            icons[i].Categories = {i % 2 ? &water : &flies};
            icons[i].ColorUnlocks = {{0, &red}, {0, &blue}, {0, &green}};
        }
        icons[1].CanJump = true;
        // The links run from icon 2 to icon 3 and from there to icon 0, which has no replacement,
        // so they form no loop.
        icons[2].IconReplacements = {{&icons[3], 0, true, false, false, {}}};
        icons[3].IconReplacements = {{&icons[0], 0, false, true, true, {"tap"}}};
        for (auto& icon : icons)
            generation.push_back({&icon, {&red, &blue, &green}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3});

        // The name, descriptions and conditions are filled in first, and BuildCondition() is
        // called last.
        isRed.Name = "IsRed";
        isRed.Color = &red;
        click.Name = "ClickRed";
        click.Descriptions = {{"rule_red_tap", "lose_red_tap", {}}};
        click.SpecialConditions = {{&isRed, nullptr}};
        click.BuildCondition();

        greater.Name = "Greater";
        greater.MyNumberGreater = true;
        neighbours.FilterMode = CardFilterMode::AllNoneEmpty;
        filtered.Name = "Filtered";
        filtered.Descriptions = {{"rule_greater_tap", "lose_greater_tap", {}}};
        // Unlike the click rule, which passes a null filter, this one pairs its condition with a
        // card filter.
        filtered.SpecialConditions = {{&greater, &neighbours}};
        filtered.BuildCondition();
    }
};

const std::vector<std::vector<SingleCardSet>> NoSingleCards;

// One table is regenerated in place with a new seed each time, so constructing a Table is not part
// of the result.
void Generate6x8(benchmark::State& state) {
    Scenario scenario;
    Table table;
    std::int32_t seed = 1;
    for (auto _ : state) {
        table.Regenerate(seed++, 6, 8, scenario.generation, NoSingleCards, 0.5f, 0.5f);
        // Rows and columns count from 0, so this is the last cell of the 6x8 table.
        benchmark::DoNotOptimize(table(5, 7));
    }
}
BENCHMARK(Generate6x8);

// One click per iteration, walking the cells of a pool of tables; the pool is generated again, outside the
// timing, once every table in it has been clicked through.
void TryAct6x8(benchmark::State& state, Rule Scenario::*rule) {
    Scenario scenario;
    // 512 tables of 48 cells give 24,576 clicks between two pauses, which spreads the cost of
    // pausing the timer thinly.
    constexpr int PoolSize = 512;
    std::vector<std::unique_ptr<Table>> pool(PoolSize);
    for (auto& table : pool) table = std::make_unique<Table>();
    std::int32_t seed = 1;
    // Both start at their end values, so the first iteration takes both branches below: cell goes
    // to 0, current reaches 512, and the pool is filled before the first click.
    int cell = 48, current = PoolSize - 1;
    std::uint64_t allocations = 0, acts = 0;
    for (auto _ : state) {
        if (cell == 48) {
            cell = 0;
            if (++current == PoolSize) {
                state.PauseTiming();
                for (auto& table : pool) {
                    table->Regenerate(seed++, 6, 8, scenario.generation, NoSingleCards, 0.5f, 0.5f);
                    table->SetRule(&(scenario.*rule));
                }
                current = 0;
                state.ResumeTiming();
            }
            // This call is inside the timing, once per 48 clicks, but before the allocation count
            // is read.
            pool[static_cast<std::size_t>(current)]->SetRule(&(scenario.*rule));
        }
        const std::uint64_t before = Bench::Allocations();
        // Cell 13 is row 1, column 5, and cell 47 is row 5, column 7. A table is not reset between
        // its 48 clicks, so each click meets what the earlier ones left.
        benchmark::DoNotOptimize(
            pool[static_cast<std::size_t>(current)]->TryAct(PlayerAction::Click, cell / 8, cell % 8, true));
        allocations += Bench::Allocations() - before;
        ++acts;
        ++cell;
    }
    state.counters["allocs/act"] = static_cast<double>(allocations) / static_cast<double>(acts);
}
BENCHMARK_CAPTURE(TryAct6x8, click_red, &Scenario::click);
BENCHMARK_CAPTURE(TryAct6x8, greater_than_neighbours, &Scenario::filtered);
}  // namespace

BENCHMARK_MAIN();
