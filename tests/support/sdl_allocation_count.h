#pragma once
// Counts the allocations SDL (and its image and font libraries) make while it is alive. Its functions
// forward to the allocator SDL had before, so memory allocated before or after is freed by the same one.
#include <SDL.h>

namespace TestSupport {

class SdlAllocationCount {
  public:
    SdlAllocationCount() {
        SDL_GetMemoryFunctions(&_malloc, &_calloc, &_realloc, &_free);
        _count = 0;
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, _free);
    }
    ~SdlAllocationCount() { SDL_SetMemoryFunctions(_malloc, _calloc, _realloc, _free); }
    SdlAllocationCount(const SdlAllocationCount&) = delete;
    SdlAllocationCount& operator=(const SdlAllocationCount&) = delete;

    long Count() const { return _count; }

  private:
    static void* Malloc(size_t size) {
        ++_count;
        return _malloc(size);
    }
    static void* Calloc(size_t count, size_t size) {
        ++_count;
        return _calloc(count, size);
    }
    static void* Realloc(void* memory, size_t size) {
        ++_count;
        return _realloc(memory, size);
    }

    inline static SDL_malloc_func _malloc = nullptr;
    inline static SDL_calloc_func _calloc = nullptr;
    inline static SDL_realloc_func _realloc = nullptr;
    inline static SDL_free_func _free = nullptr;
    inline static long _count = 0;
};

}  // namespace TestSupport
