// Counts every allocation SDL and its image and font libraries make in Bench::Allocations(), from before
// main (so before SDL starts) to the end of the program.
#include "bench/allocation_counter.h"
#include "engine/sdl/sdl_allocation_count.h"

namespace {
const Engine::SdlAllocationCount g_sdlAllocations(Bench::CountAllocation);
}  // namespace
