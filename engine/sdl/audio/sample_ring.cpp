/*
 * Passes float samples between two threads through a power-of-two buffer, where masking a growing
 * position gives its slot. Each side reads its own position relaxed and the other's with acquire,
 * copies in at most two pieces, then moves its position with release, so the samples are visible
 * before the position that covers them.
 */
#include "engine/sdl/audio/sample_ring.h"

#include <algorithm>
#include <bit>

namespace Engine {

// A capacity of 1000 becomes 1024 slots with mask 1023; 0 and 1 become 2 slots.
SampleRing::SampleRing(std::size_t capacity)
    : _samples(std::make_unique<float[]>(std::bit_ceil(std::max<std::size_t>(capacity, 2)))),
      _mask(std::bit_ceil(std::max<std::size_t>(capacity, 2)) - 1) {}

std::size_t SampleRing::Write(std::span<const float> samples) {
    // The positions only grow; their difference is the fill even after they wrap around size_t.
    const std::size_t written = _written.load(std::memory_order_relaxed);
    const std::size_t read = _read.load(std::memory_order_acquire);
    const std::size_t room = Capacity() - (written - read);
    const std::size_t kept = std::min(room, samples.size());
    const std::size_t at = written & _mask;
    // With 8 slots, at 6 and kept 5, two samples go to slots 6 and 7 and three to slots 0 to 2.
    const std::size_t first = std::min(kept, Capacity() - at);
    std::copy_n(samples.data(), first, _samples.get() + at);
    std::copy_n(samples.data() + first, kept - first, _samples.get());
    _written.store(written + kept, std::memory_order_release);
    if (kept < samples.size()) _dropped.fetch_add(samples.size() - kept, std::memory_order_relaxed);
    return kept;
}

std::size_t SampleRing::Read(std::span<float> out) {
    const std::size_t read = _read.load(std::memory_order_relaxed);
    const std::size_t written = _written.load(std::memory_order_acquire);
    const std::size_t taken = std::min(written - read, out.size());
    const std::size_t at = read & _mask;
    const std::size_t first = std::min(taken, Capacity() - at);
    std::copy_n(_samples.get() + at, first, out.data());
    std::copy_n(_samples.get(), taken - first, out.data() + first);
    // Moved only after the copy: sooner, the producer could overwrite slots still being read.
    _read.store(read + taken, std::memory_order_release);
    return taken;
}

std::size_t SampleRing::Available() const {
    return _written.load(std::memory_order_acquire) - _read.load(std::memory_order_relaxed);
}

}  // namespace Engine
