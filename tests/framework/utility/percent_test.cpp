#include "framework/utility/percent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using Denovra::Utility::Percent;

TEST(Percent, IsTheShareOfTheWholeAndStaysWithinNoneAndAll) {
    constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t Part, Whole;
        double Expected;
    };
    const Case cases[] = {
        {1, 4, 25.0},
        {2, 3, 200.0 / 3},
        {3, 3, 100.0},
        {0, 0, 0.0},                      // no moves at all
        {5, 0, 0.0},                      // no whole to share
        {3, -4, 0.0},                     // a damaged whole
        {-1, 4, 0.0},                     // a damaged part saturates to none
        {7, 4, 100.0},                    // ... or to all
        {Int32Max, 2 * Int32Max, 50.0},   // a sum past 32 bits
        {Int64Max - 1, Int64Max, 100.0},  // the widest counts still give a share
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Percent(c.Part, c.Whole), c.Expected) << c.Part << " of " << c.Whole;
}
