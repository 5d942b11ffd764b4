/*
 * Tests a ring that carries samples from one writing thread to one reading thread. Write and Read
 * return how many samples they moved, which may be fewer than asked; what did not fit is counted
 * until TakeDropped collects it. The first tests use one thread, and the last runs both sides at
 * once.
 */
#include "engine/sdl/audio/sample_ring.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

using Engine::SampleRing;

namespace {

std::vector<float> Count(float from, std::size_t n) {
    std::vector<float> values(n);
    std::iota(values.begin(), values.end(), from);
    return values;
}

TEST(SampleRingTest, CapacityIsRoundedUpToAPowerOfTwo) {
    EXPECT_EQ(SampleRing(16000).Capacity(), 16384u);
    EXPECT_EQ(SampleRing(8).Capacity(), 8u);
    // Even a request for nothing gives a usable ring of 2.
    EXPECT_EQ(SampleRing(0).Capacity(), 2u);
}

TEST(SampleRingTest, SamplesComeOutInOrderAcrossTheWrapAround) {
    SampleRing ring(8);
    std::vector<float> out(8);
    float next = 0;
    float expected = 0;
    // Chunks of 5 into a ring of 8 cross its end at a different place on every round.
    for (int round = 0; round < 20; ++round) {
        const auto chunk = Count(next, 5);
        ASSERT_EQ(ring.Write(chunk), 5u);
        next += 5;
        ASSERT_EQ(ring.Available(), 5u);
        ASSERT_EQ(ring.Read(std::span<float>(out.data(), 3)), 3u);
        // Asks for 5 with 2 left: a read gives what is there instead of waiting.
        ASSERT_EQ(ring.Read(std::span<float>(out.data() + 3, 5)), 2u);
        for (int i = 0; i < 5; ++i) ASSERT_EQ(out[i], expected++) << "round " << round;
    }
    EXPECT_EQ(ring.Read(out), 0u);
    EXPECT_EQ(ring.TakeDropped(), 0u);
}

TEST(SampleRingTest, OverrunKeepsTheOldestAndDropsTheNewest) {
    SampleRing ring(8);
    std::vector<float> out(16);
    ring.Write(Count(0, 3));
    ring.Read(std::span<float>(out.data(), 2));  // the next write wraps around
    EXPECT_EQ(ring.Write(Count(3, 10)), 7u);     // one left unread, room for seven more
    EXPECT_EQ(ring.Write(Count(13, 4)), 0u);
    // Three of the ten and all of the four found no room. Taking the count also sets it back to 0.
    EXPECT_EQ(ring.TakeDropped(), 7u);
    EXPECT_EQ(ring.TakeDropped(), 0u);
    ASSERT_EQ(ring.Read(out), 8u);
    // The unread 2 and the accepted 3 to 9.
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 8), Count(2, 8));
    // Once read, the ring takes samples again.
    EXPECT_EQ(ring.Write(Count(100, 2)), 2u);
    ASSERT_EQ(ring.Read(out), 2u);
    EXPECT_EQ(out[0], 100);
}

TEST(SampleRingTest, ProducerAndConsumerThreadsPassEverySampleInOrder) {
    // Below 2^24, so each sample number is exact as a float and can be compared with ==.
    constexpr std::size_t Total = 200000;
    SampleRing ring(64);
    std::thread producer([&] {
        // Chunks of 37 and 29 do not divide the ring's 64, so reads and writes meet its end at
        // changing places.
        std::vector<float> chunk(37);
        std::size_t sent = 0;
        while (sent < Total) {
            const std::size_t n = std::min(chunk.size(), Total - sent);
            for (std::size_t i = 0; i < n; ++i) chunk[i] = static_cast<float>(sent + i);
            std::span<const float> rest(chunk.data(), n);
            // A full ring drops the newest, so the producer offers the rest again until it fits.
            while (!rest.empty()) {
                // Write takes samples from the front, so the part it did not accept is what
                // remains to be offered.
                rest = rest.subspan(ring.Write(rest));
                if (!rest.empty()) std::this_thread::yield();
            }
            sent += n;
        }
    });
    std::vector<float> out(29);
    std::size_t received = 0;
    bool inOrder = true;
    while (received < Total) {
        const std::size_t n = ring.Read(out);
        for (std::size_t i = 0; i < n; ++i) inOrder &= out[i] == static_cast<float>(received + i);
        received += n;
        if (n == 0) std::this_thread::yield();
    }
    // The thread uses local variables by reference, so it must end before they go out of scope.
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(ring.Available(), 0u);
}

}  // namespace
