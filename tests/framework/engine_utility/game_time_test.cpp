/*
 * Checks how game days are cut and how the game clock is put together. A manual time source
 * replaces the engine clock, so UTC and the local offset are set by hand, and Now() adds the local
 * offset and the unbiased offset to UTC. Day numbers count from 1 January 2000 and move with the
 * configured start of day.
 */
#include "framework/engine_utility/game_time.h"

#include <gtest/gtest.h>

using namespace Denovra::Utility;

class GameTime : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Clock::Install(&source); }
    void TearDown() override {
        Engine::Clock::Install(nullptr);
        // Both settings are global and are changed through references, so they go back to zero
        // here to keep one test from shifting the days of the next.
        Time::NewDayTime() = TimeSpan();
        Time::UnbiasedTimeOffset() = TimeSpan();
    }
    Engine::ManualTimeSource source;
};

TEST_F(GameTime, DaysStartAtTheConfiguredTimeOfDay) {
    EXPECT_EQ(Time::ToDayIndex(DateTime(2000, 1, 1)), 0);
    EXPECT_EQ(Time::ToDayIndex(DateTime(2000, 1, 2, 0, 0, 1)), 1);
    EXPECT_EQ(Time::ToDayIndex(DateTime(0)), 0);
    EXPECT_FALSE(Time::ToNewDayTime(DateTime(0)).has_value());

    Time::NewDayTime() = TimeSpan::FromHours(4);
    // 03:59 still belongs to the day before; 04:00 starts a new one.
    EXPECT_EQ(Time::ToDayIndex(DateTime(2000, 1, 3, 3, 59, 0)), 1);
    EXPECT_EQ(Time::ToDayIndex(DateTime(2000, 1, 3, 4, 0, 0)), 2);
    EXPECT_EQ(*Time::ToNewDayTime(DateTime(2000, 1, 3, 3, 59, 0)), DateTime(2000, 1, 2, 4, 0, 0));
}

TEST_F(GameTime, NowFollowsTheClockAndTheOffset) {
    source.SetUtcTicks(DateTime(2021, 3, 4, 22, 0, 0).Ticks());
    source.SetLocalOffsetTicks(3 * TimeSpan::TicksPerHour);
    EXPECT_EQ(Time::UtcNow().Ticks(), DateTime(2021, 3, 4, 22, 0, 0).Ticks());
    EXPECT_EQ(Time::Now().Ticks(), DateTime(2021, 3, 5, 1, 0, 0).Ticks());
    // 22:00 UTC plus three hours is 01:00 on the next day, which leaves 23 hours to midnight.
    EXPECT_EQ(Time::TimeToNewDay(), TimeSpan::FromHours(23));
    Time::UnbiasedTimeOffset() = TimeSpan::FromHours(1);
    EXPECT_EQ(Time::Now().Ticks(), DateTime(2021, 3, 5, 2, 0, 0).Ticks());
    EXPECT_EQ(Time::DayIndex(), Time::ToDayIndex(DateTime(2021, 3, 5)));
}
