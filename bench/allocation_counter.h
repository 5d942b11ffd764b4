#pragma once
// Counts heap allocations made through operator new, so a benchmark can report allocations per step. A
// benchmark that draws also links sdl_allocation_counter.cpp, which counts SDL's own allocations (the
// renderer's temporary surfaces among them) in the same figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace Bench {
std::uint64_t Allocations();
// Adds one allocation made outside operator new.
void CountAllocation();

// Runs `frame` once per benchmark iteration and reports the heap allocations it made per frame as the
// counter "allocs/frame". Warm the frames up first, so only steady-state frames are counted.
template <typename Frame>
void RunFramesCountingAllocations(benchmark::State& state, Frame&& frame) {
    const std::uint64_t before = Allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(Allocations() - before) / static_cast<double>(std::max<std::int64_t>(frames, 1)));
}
}  // namespace Bench
