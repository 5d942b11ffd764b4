/*
 * Drives the static Clock and the Stopwatch from a hand-moved time source, so that every expected
 * time is exact and no test sleeps. The fixture installs the source before each test and takes it
 * out afterwards. Clock's state is shared by the whole process, so the frame counts and totals
 * expected here hold only if a test starts with none of the frames, time or scale of the one
 * before.
 */
#include "engine/runtime/clock.h"

#include <gtest/gtest.h>

using namespace Engine;

class ClockTest : public ::testing::Test {
  protected:
    void SetUp() override { Clock::Install(&source); }
    void TearDown() override { Clock::Install(nullptr); }
    ManualTimeSource source;
};

TEST_F(ClockTest, FramesMeasureDeltaFromTheSourceScaledAndCapped) {
    Clock::BeginFrame();
    EXPECT_EQ(Clock::DeltaTime(), 0.0f);  // the first frame has no previous one
    source.Advance(0.02);
    Clock::BeginFrame();
    EXPECT_FLOAT_EQ(Clock::DeltaTime(), 0.02f);
    Clock::SetTimeScale(0.5f);
    source.Advance(0.1);
    Clock::BeginFrame();
    EXPECT_FLOAT_EQ(Clock::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Clock::UnscaledDeltaTime(), 0.1f);
    // Scaled time adds up the scaled deltas, 0.02 + 0.05, while unscaled time adds 0.02 + 0.1.
    EXPECT_NEAR(Clock::Time(), 0.07, 1e-6);
    EXPECT_NEAR(Clock::UnscaledTime(), 0.12, 1e-6);
    source.Advance(5);
    Clock::BeginFrame();
    EXPECT_FLOAT_EQ(Clock::UnscaledDeltaTime(), Clock::MaximumDeltaTime);
    EXPECT_EQ(Clock::FrameCount(), 4);
    // The cap shortens the frame's delta only: real time keeps the full 0.02 + 0.1 + 5 seconds.
    EXPECT_NEAR(Clock::RealTimeSinceStartup(), 5.12, 1e-9);
}

TEST_F(ClockTest, FixedDeltaIgnoresTheSource) {
    // A delta passed in counts from the first frame on, so two frames make 0.5 although the source
    // never moved.
    Clock::BeginFrame(0.25f);
    Clock::BeginFrame(0.25f);
    EXPECT_FLOAT_EQ(Clock::DeltaTime(), 0.25f);
    EXPECT_DOUBLE_EQ(Clock::Time(), 0.5);
    EXPECT_DOUBLE_EQ(Clock::RealTimeSinceStartup(), 0.0);
}

TEST_F(ClockTest, DateTimesFollowTheSourceWithLocalOffset) {
    const std::int64_t start = Clock::UtcNowTicks();
    source.SetLocalOffsetTicks(3 * 3600 * TicksPerSecond);
    source.Advance(1.5);
    // A tick is 100 ns, so 1.5 seconds are 15,000,000 ticks; the local offset must not show in
    // UTC.
    EXPECT_EQ(Clock::UtcNowTicks(), start + 15'000'000);
    EXPECT_EQ(Clock::LocalNowTicks(), Clock::UtcNowTicks() + 3 * 3600 * TicksPerSecond);
    source.SetUtcTicks(UnixEpochTicks);
    EXPECT_EQ(Clock::UtcNowTicks(), UnixEpochTicks);
}

TEST_F(ClockTest, StopwatchAccumulatesWhileRunning) {
    Stopwatch watch;
    EXPECT_EQ(watch.ElapsedSeconds(), 0.0);
    watch.Start();
    source.Advance(1);
    watch.Stop();
    source.Advance(10);
    watch.Start();
    source.Advance(0.5);
    // 1 + 0.5 seconds: the 10 that passed between Stop() and Start() are not counted.
    EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 1.5);
    watch.Restart();
    EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 0.0);
    source.SetAdvancePerRead(0.001);
    // Every read moves time on after it has been taken.
    EXPECT_NEAR(watch.ElapsedSeconds(), 0.0, 1e-9);
    // The read before this one moved the source on by 0.001, which shows only now.
    EXPECT_NEAR(watch.ElapsedSeconds(), 0.001, 1e-9);
}
