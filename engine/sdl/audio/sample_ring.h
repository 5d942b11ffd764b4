#pragma once
// SampleRing: a fixed-size, lock-free ring of float samples for one producer thread and one consumer
// thread (SDL's capture callback writes, the main thread reads). The storage is allocated once, when the
// ring is made; Write and Read never allocate, lock or wait.
//
// Overrun drops the newest samples: when the ring is full, Write keeps what fits and counts the rest as
// dropped. Only the consumer moves the read position, so the producer cannot discard the oldest samples
// without racing the reader; and what is kept stays one unbroken stretch of sound. An overrun only
// happens when the reader has stalled for longer than the ring holds, and then a gap is lost either way.
#include <atomic>
#include <cstddef>
#include <memory>
#include <span>

namespace Engine {

class SampleRing {
  public:
    // Holds at least capacity samples (rounded up to a power of two).
    explicit SampleRing(std::size_t capacity);

    std::size_t Capacity() const { return _mask + 1; }

    // Producer: appends what fits and returns how many samples were kept.
    std::size_t Write(std::span<const float> samples);
    // Consumer: moves up to out.size() of the oldest samples into out and returns how many.
    std::size_t Read(std::span<float> out);
    // Consumer: the samples waiting to be read (at least; the producer may be adding more).
    std::size_t Available() const;
    // Consumer: the samples dropped by overruns since the last call.
    std::size_t TakeDropped() { return _dropped.exchange(0, std::memory_order_relaxed); }

  private:
    std::unique_ptr<float[]> _samples;
    std::size_t _mask;
    std::atomic<std::size_t> _written{0};  // moved by the producer only
    std::atomic<std::size_t> _read{0};     // moved by the consumer only
    std::atomic<std::size_t> _dropped{0};
};

}  // namespace Engine
