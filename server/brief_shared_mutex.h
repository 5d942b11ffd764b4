#pragma once
// A reader-writer lock for sections of a few hundred nanoseconds (one change or one look-up of one
// structure): it waits by spinning, then by giving the processor up, and never puts a thread to sleep
// in the kernel, since waking one costs far more than such a section. A waiting writer holds new
// readers back, so a steady stream of readers cannot keep it out. Meets the needs of std::shared_lock
// and std::unique_lock. Not for sections that may take long: a reload or anything that waits.
#include <atomic>
#include <cstdint>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Maivor::Server {

class BriefSharedMutex {
  public:
    void lock() {
        for (unsigned tries = 0;; ++tries) {
            std::uint32_t state = _state.load(std::memory_order_relaxed);
            if ((state & ~WriterWaits) == 0) {
                if (_state.compare_exchange_weak(state, WriterHolds, std::memory_order_acquire,
                                                 std::memory_order_relaxed))
                    return;
                continue;
            }
            if ((state & WriterWaits) == 0) _state.fetch_or(WriterWaits, std::memory_order_relaxed);
            Wait(tries);
        }
    }
    // Other writers that wait keep their mark.
    void unlock() { _state.fetch_and(~WriterHolds, std::memory_order_release); }

    void lock_shared() {
        for (unsigned tries = 0;; ++tries) {
            std::uint32_t state = _state.load(std::memory_order_relaxed);
            if ((state & (WriterHolds | WriterWaits)) == 0) {
                if (_state.compare_exchange_weak(state, state + 1, std::memory_order_acquire,
                                                 std::memory_order_relaxed))
                    return;
                continue;
            }
            Wait(tries);
        }
    }
    void unlock_shared() { _state.fetch_sub(1, std::memory_order_release); }

  private:
    static constexpr std::uint32_t WriterHolds = 1u << 31;
    static constexpr std::uint32_t WriterWaits = 1u << 30;  // below: the number of readers

    // A holder that lost its processor needs it back: after a short spin the waiter steps aside.
    static void Wait(unsigned tries) {
        if (tries < 100) {
#if defined(__x86_64__) || defined(__i386__)
            _mm_pause();
#endif
        } else {
            std::this_thread::yield();
        }
    }

    std::atomic<std::uint32_t> _state{0};
};

}  // namespace Maivor::Server
