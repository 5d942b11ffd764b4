/*
 * Holds the generator to stored reference sequences and checks how seeds, reseeding and ranges
 * shape its output. Each draw advances the state, so integers and doubles are compared on separate
 * generators of the same seed. FirstDraws supplies the expected values for the later tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/rules/subtractive_random.h"
#include "tests/support/subtractive_reference.h"

using Maivor::Core::SubtractiveRandom;

namespace {

TEST(SubtractiveRandom, MatchesTheReferenceDrawsOfEverySeed) {
    const auto seeds = TestSupport::LoadSubtractiveReference();
    // Without this check an empty reference set would skip the loop and pass.
    ASSERT_GE(seeds.size(), 5u);
    for (const auto& [seed, draws] : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_FALSE(draws.Next10.empty());
        ASSERT_FALSE(draws.DoubleTexts.empty());
        SubtractiveRandom ints(seed);
        for (std::size_t i = 0; i < draws.Next10.size(); ++i)
            EXPECT_EQ(ints.Next(0, 10), draws.Next10[i]) << "draw " << i + 1;
        SubtractiveRandom doubles(seed);
        for (std::size_t i = 0; i < draws.DoubleTexts.size(); ++i) {
            const double expected = std::strtod(draws.DoubleTexts[i].c_str(), nullptr);
            const double actual = doubles.NextDouble();
            // Bit for bit: the printed text round-trips to exactly one double.
            EXPECT_EQ(actual, expected) << "draw " << i + 1 << " expected " << draws.DoubleTexts[i];
        }
    }
}

std::vector<double> FirstDraws(std::int32_t seed, int count = 40) {
    SubtractiveRandom random(seed);
    std::vector<double> draws;
    for (int i = 0; i < count; ++i) draws.push_back(random.NextDouble());
    return draws;
}

TEST(SubtractiveRandom, SeedsAreTakenByTheirMagnitude) {
    // The lowest 32-bit value has no positive counterpart and shares the sequence of 2147483647.
    // It is written as a subtraction because 2147483648 does not fit the type.
    EXPECT_EQ(FirstDraws(-2147483647 - 1), FirstDraws(2147483647));
    for (std::int32_t seed : {1, 42, 12345, 161803398, 2147483646}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(FirstDraws(seed), FirstDraws(-seed));
    }
    EXPECT_NE(FirstDraws(1), FirstDraws(2));
}

TEST(SubtractiveRandom, ReseedingStartsTheSequenceAgain) {
    SubtractiveRandom random(7);
    // Moves the state well away from its start, so leftovers from seed 7 would show after
    // reseeding.
    for (int i = 0; i < 100; ++i) random.NextDouble();
    random.Seed(42);
    EXPECT_EQ(random.NextDouble(), FirstDraws(42).front());
}

TEST(SubtractiveRandom, EmptyAndSingleRangesStillTakeOneDraw) {
    SubtractiveRandom random(12345);
    const auto reference = FirstDraws(12345, 6);
    EXPECT_EQ(random.Next(0, 1), 0);
    EXPECT_EQ(random.Next(0, 0), 0);
    EXPECT_EQ(random.Next(0, 1), 0);
    // The three calls above used up draws 0 to 2, the empty range included, so the next value is
    // reference[3].
    EXPECT_EQ(random.NextDouble(), reference[3]);
}

}  // namespace
