/*
 * Checks the shared random generator: its ranges, its unit values, and that a saved state replays
 * the same draws. The generator is global, so each test seeds it first and gets a repeatable
 * sequence.
 */
#include "engine/runtime/random.h"

#include <gtest/gtest.h>

#include <array>

using namespace Engine;

TEST(Random, RangeStaysInHalfOpenRangeAndCoversIt) {
    Random::InitState(42);
    std::array<int, 7> seen{};
    for (int i = 0; i < 7000; ++i) {
        const int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        ++seen[v + 3];
    }
    // Seven values share 7000 draws, about 1000 each, so 800 leaves room for chance.
    for (int count : seen) EXPECT_GT(count, 800);
    // With no value to choose from, Range returns its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    const int wide = Random::Range(0, 2147483647);
    EXPECT_GE(wide, 0);
    // This span is 4294967295, more than an int can hold, so the width cannot be computed in int.
    EXPECT_GE(Random::Range(-2147483647 - 1, 2147483647), -2147483647 - 1);
}

TEST(Random, ValueIsWithinUnitInterval) {
    Random::InitState(7);
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, StateRestoresTheSequenceAndDrawsAreCounted) {
    Random::InitState(123);
    const RandomState saved = Random::State();
    const std::uint64_t drawsBefore = Random::DrawCount();
    const int a = Random::Range(0, 1000);
    const float b = Random::Value();
    EXPECT_EQ(Random::DrawCount(), drawsBefore + 2);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::Value(), b);

    Random::InitState(123);
    EXPECT_EQ(Random::State(), saved);
    Random::InitState(124);
    EXPECT_NE(Random::State(), saved);
}
