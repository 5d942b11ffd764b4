// Asset lookups on the bundled asset folder: Find by name (a hit, a name of another type, a condition by
// its family and by its own class) and All of one type in load order. Counter: lookups per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/rules/assets/asset_database.h"
#include "core/rules/conditions/number_conditions.h"

namespace {

using namespace Maivor::Core;

const AssetDatabase& Bundled() {
    static const std::unique_ptr<AssetDatabase> database =
        AssetDatabase::Load(std::filesystem::path(MAIVOR_SOURCE_DIR) / "assets");
    return *database;
}

template <typename T>
std::vector<std::string> NamesOf() {
    std::vector<std::string> names;
    for (const T* asset : Bundled().All<T>()) names.push_back(asset->Name);
    return names;
}

// Looks up every name in turn as a T.
template <typename T, typename Named = T>
void FindEach(benchmark::State& state) {
    const AssetDatabase& db = Bundled();
    const std::vector<std::string> names = NamesOf<Named>();
    if (names.empty()) return state.SkipWithError("no assets of that type");
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.Find<T>(names[next]));
        if (++next == names.size()) next = 0;
    }
    state.counters["lookups/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

template <typename T>
void AllOf(benchmark::State& state) {
    const AssetDatabase& db = Bundled();
    for (auto _ : state) benchmark::DoNotOptimize(db.All<T>());
}

}  // namespace

BENCHMARK(FindEach<CardIcon>)->Name("Find/icon");
BENCHMARK(FindEach<CardColor, CardIcon>)->Name("Find/icon_as_color");
BENCHMARK(FindEach<Conditions::Condition>)->Name("Find/condition");
BENCHMARK(FindEach<Conditions::NumberCondition, Conditions::Condition>)->Name("Find/condition_as_number");
BENCHMARK(AllOf<Rule>)->Name("All/rule");
BENCHMARK(AllOf<Conditions::NumberCondition>)->Name("All/number_condition");
BENCHMARK_MAIN();
