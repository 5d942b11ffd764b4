/*
 * Puts counting functions in front of SDL's allocator while an SdlAllocationCount lives. The
 * constructor saves the current functions and installs its own, which count, call the optional
 * callback and forward; the destructor puts the saved ones back. SDL's memory functions carry no
 * user data, so the state is file-wide and shared by all instances.
 */
#include "engine/sdl/sdl_allocation_count.h"

#include <SDL.h>

#include <cassert>

namespace Engine {
namespace {
SDL_malloc_func g_malloc = nullptr;
SDL_calloc_func g_calloc = nullptr;
SDL_realloc_func g_realloc = nullptr;
SDL_free_func g_free = nullptr;
void (*g_onAllocation)() = nullptr;
long g_count = 0;
bool g_counting = false;

// Called before the request is forwarded, so failed allocations count too.
void Counted() {
    ++g_count;
    if (g_onAllocation) g_onAllocation();
}
void* CountedMalloc(size_t size) {
    Counted();
    return g_malloc(size);
}
void* CountedCalloc(size_t count, size_t size) {
    Counted();
    return g_calloc(count, size);
}
void* CountedRealloc(void* memory, size_t size) {
    Counted();
    return g_realloc(memory, size);
}
}  // namespace

SdlAllocationCount::SdlAllocationCount(void (*onAllocation)()) {
    assert(!g_counting && "one SDL allocation count at a time");
    g_counting = true;
    g_count = 0;
    g_onAllocation = onAllocation;
    // Saved before the replacement, since the counting functions forward through these pointers.
    // Freeing is not counted, so SDL keeps its own free function.
    SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
    SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, g_free);
}

SdlAllocationCount::~SdlAllocationCount() {
    SDL_SetMemoryFunctions(g_malloc, g_calloc, g_realloc, g_free);
    g_onAllocation = nullptr;
    g_counting = false;
}

long SdlAllocationCount::Count() const {
    return g_count;
}

}  // namespace Engine
