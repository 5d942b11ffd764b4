// Counts every allocation SDL and its image and font libraries make (SDL_malloc, SDL_calloc, SDL_realloc)
// in Bench::Allocations(). The counting functions forward to SDL's own, so memory allocated before they
// were put in place is freed by the same allocator as the rest.
#include <SDL.h>

#include "bench/allocation_counter.h"

namespace {
SDL_malloc_func g_malloc = nullptr;
SDL_calloc_func g_calloc = nullptr;
SDL_realloc_func g_realloc = nullptr;
SDL_free_func g_free = nullptr;

void* CountedMalloc(size_t size) {
    Bench::CountAllocation();
    return g_malloc(size);
}
void* CountedCalloc(size_t count, size_t size) {
    Bench::CountAllocation();
    return g_calloc(count, size);
}
void* CountedRealloc(void* memory, size_t size) {
    Bench::CountAllocation();
    return g_realloc(memory, size);
}

// Before main, so before SDL starts.
[[maybe_unused]] const bool g_installed = [] {
    SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
    return SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, g_free) == 0;
}();
}  // namespace
