#pragma once
// Counts the allocations SDL and its image and font libraries make (SDL_malloc, SDL_calloc, SDL_realloc)
// while it lives: tests and benchmarks check with it that warm frames make none. Its counting functions
// forward to the allocator SDL had before, so memory allocated before, during or after is freed by the same
// one. One at a time.
namespace Engine {

class SdlAllocationCount {
  public:
    // onAllocation, when given, is also called at each allocation.
    explicit SdlAllocationCount(void (*onAllocation)() = nullptr);
    ~SdlAllocationCount();
    SdlAllocationCount(const SdlAllocationCount&) = delete;
    SdlAllocationCount& operator=(const SdlAllocationCount&) = delete;

    long Count() const;
};

}  // namespace Engine
