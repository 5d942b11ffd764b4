// The headless frame loop: objects with an Update and a routine each, stepped with a fixed delta.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/scene.h"

using namespace Engine;

namespace {
// Measures the cost of stepping components that each have an Update and an endless routine started
// from Start. The counters they raise give both some work to do, and the benchmark scales the
// number of objects.
class Spinner : public Component {
  public:
    int Updates = 0;
    int Steps = 0;
    bool Flag = false;

  protected:
    void Start() override { StartRoutine(Run()); }
    void Update() override { ++Updates; }

  private:
    Routine Run() {
        for (;;) {
            ++Steps;
            co_await NextFrame();
            // Already true when reached, since Steps was raised above; it exercises the wait
            // itself.
            co_await Until([this] { return Steps > 0; });
            co_await Seconds(0);
        }
    }
};

void BM_Frame(benchmark::State& state) {
    ManualTimeSource time;
    Clock::Install(&time);
    {
        // The inner block destroys the scene before the clock is uninstalled.
        Scene scene;
        scene.SetFixedDeltaTime(1.0f / 30);
        const int count = static_cast<int>(state.range(0));
        for (int i = 0; i < count; ++i) {
            // Each pass adds two Spinners, one on a nested child, so 50 gives 100 components.
            auto& parent = scene.Root().AddChild("parent");
            parent.AddChild("child").AddComponent<Spinner>();
            parent.AddComponent<Spinner>();
        }
        for (int i = 0; i < 10; ++i) scene.Frame();
        Bench::RunFramesCountingAllocations(state, [&] { scene.Frame(); });
        state.counters["components"] = 2.0 * count;
    }
    Clock::Install(nullptr);
}
BENCHMARK(BM_Frame)->Arg(50)->Arg(500);
}  // namespace
BENCHMARK_MAIN();
