/*
 * Pins down the tick arithmetic of dates and spans, the conversion between UTC and local time, and
 * the parsers for both. A tick is 100 nanoseconds, and the expected counts are written out as
 * numbers, so an error shared by two methods cannot hide. The local offset comes from a function
 * installed for the whole process. A test that installs one therefore has to remove it before it
 * ends.
 */
#include "framework/utility/date_time.h"

#include <gtest/gtest.h>

#include <optional>

#include "framework/utility/local_time_zone.h"
#include "framework/utility/time_parse.h"
#include "framework/utility/time_span.h"

using namespace Denovra::Utility;

TEST(DateTimeTest, PartsAndTicksAgreeWithTheReference) {
    // Tick counts of the reference data.
    const DateTime d(2020, 1, 2, 3, 4, 5, DateTimeKind::Utc);
    EXPECT_EQ(d.Ticks(), 637135310450000000);
    EXPECT_EQ(d.Kind(), DateTimeKind::Utc);
    // The last seven digits, 1234567, are the fraction of a second: 123 whole milliseconds and
    // 4567 ticks that Millisecond() leaves out.
    const DateTime t(636355968001234567, DateTimeKind::Utc);
    EXPECT_EQ(t.Year(), 2017);
    EXPECT_EQ(t.Month(), 7);
    EXPECT_EQ(t.Day(), 14);
    EXPECT_EQ(t.Hour(), 2);
    EXPECT_EQ(t.Minute(), 40);
    EXPECT_EQ(t.Second(), 0);
    EXPECT_EQ(t.Millisecond(), 123);
    EXPECT_EQ(t.DayOfWeek(), DayOfWeek::Friday);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
}

TEST(DateTimeTest, CalendarEdgesSplitBackToTheirParts) {
    struct Case {
        int year, month, day, dayOfYear;
    };
    // Day 60 is 29 February in 2000 (31 + 29) but 1 March in 1900 (31 + 28 + 1), because a century
    // year is a leap year only when 400 divides it.
    for (const Case c :
         {Case{1, 1, 1, 1}, Case{2000, 2, 29, 60}, Case{2000, 12, 31, 366}, Case{1900, 3, 1, 60},
          Case{2023, 12, 31, 365}, Case{2024, 12, 31, 366}, Case{9999, 12, 31, 365}}) {
        const DateTime d(c.year, c.month, c.day, 23, 59, 59, 999);
        EXPECT_EQ(d.Year(), c.year) << c.year;
        EXPECT_EQ(d.Month(), c.month) << c.year;
        EXPECT_EQ(d.Day(), c.day) << c.year;
        EXPECT_EQ(d.DayOfYear(), c.dayOfYear) << c.year;
        EXPECT_EQ(d.TimeOfDay(), TimeSpan(0, 23, 59, 59, 999));
    }
    EXPECT_FALSE(DateTime::IsValid(1900, 2, 29));
    EXPECT_TRUE(DateTime::IsValid(2000, 2, 29));
    EXPECT_FALSE(DateTime::IsValid(2021, 4, 31));
    EXPECT_FALSE(DateTime::IsValid(10000, 1, 1));
    // A millisecond has 10,000 ticks, so 9999 more reach the very last tick without passing it.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999).Ticks(), DateTime::MaxTicks);
}

TEST(DateTimeTest, ArithmeticKeepsTheKindAndComparesTicksOnly) {
    const DateTime end(2021, 3, 4, 5, 6, 7, DateTimeKind::Utc);
    // 12.3456 s is 12,345.6 ms and becomes 12,346 ms.
    const DateTime start = end.AddSeconds(-12.3456);  // rounded to whole milliseconds
    EXPECT_EQ(start.Kind(), DateTimeKind::Utc);
    EXPECT_EQ((end - start).Ticks(), 12'346 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(end.AddSeconds(-0.0005), end.AddMilliseconds(-1));  // a half goes away from zero
    EXPECT_EQ(DateTime(5, DateTimeKind::Utc), DateTime(5, DateTimeKind::Local));
    EXPECT_FALSE(DateTime(5, DateTimeKind::Utc).IsIdentical(DateTime(5, DateTimeKind::Local)));
    EXPECT_LT(start, end);
    EXPECT_EQ(end.Date(), DateTime(2021, 3, 4));
    // Going below the first date stops at MinValue.
    EXPECT_EQ(DateTime::MinValue() - TimeSpan(1), DateTime::MinValue());
}

TEST(TimeSpanTest, PartsTotalsAndMillisecondRounding) {
    const TimeSpan s(1, 2, 3, 4, 500);
    // 86,400 + 7,200 + 180 + 4.5 = 93,784.5 seconds, at 10,000,000 ticks each.
    EXPECT_EQ(s.Ticks(), 937845000000);
    EXPECT_EQ(s.Days(), 1);
    EXPECT_EQ(s.Hours(), 2);
    EXPECT_EQ(s.Minutes(), 3);
    EXPECT_EQ(s.Seconds(), 4);
    EXPECT_EQ(s.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(s.TotalSeconds(), 93784.5);
    const TimeSpan negative = -s;
    EXPECT_EQ(negative.Hours(), -2);
    EXPECT_EQ(negative.Duration(), s);
    // 1000.5 ms becomes 1001 ms, and the negative span mirrors it.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0005).Ticks(), 10'010'000);
    EXPECT_EQ(TimeSpan::FromSeconds(-1.0005).Ticks(), -10'010'000);
    EXPECT_EQ(TimeSpan::FromSeconds(1e300), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan(1), TimeSpan::MaxValue());
    // The smallest 64-bit number has no positive counterpart, so negating it gives the largest
    // span.
    EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
}

TEST(LocalTimeZoneTest, ConversionsUseTheInstalledOffset) {
    // This has to run before the Install below: with no function installed, the hour does not
    // move.
    EXPECT_EQ(DateTime(2021, 3, 4, 5, 0, 0, DateTimeKind::Utc).ToLocalTime().Hour(), 5);
    LocalTimeZone::Install([](DateTime) { return TimeSpan(3, 0, 0); });
    const DateTime utc(2021, 3, 4, 5, 6, 7, DateTimeKind::Utc);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.Hour(), 8);
    EXPECT_TRUE(local.ToUniversalTime().IsIdentical(utc));
    EXPECT_EQ(DateTime(2021, 3, 4, 8, 0, 0).ToUniversalTime().Hour(), 5);  // unspecified counts as local
    // Removes the three-hour offset, which would otherwise reach later tests in the same process.
    LocalTimeZone::Install(nullptr);
}

TEST(TimeParseTest, SpansAndDatesReadBackOrAreRefused) {
    struct SpanCase {
        const char* text;
        std::optional<std::int64_t> ticks;
    };
    // A bare number means days, and two parts mean hours and minutes. Hours end at 23 and minutes
    // at 59. The last row is well formed, but its 8.64e19 ticks do not fit into 64 bits.
    for (const SpanCase c : {SpanCase{"00:01:05", 650000000}, SpanCase{"1.02:03:04.5", 937845000000},
                             SpanCase{"-00:00:01.5000000", -15000000},
                             SpanCase{" 3 ", 3 * TimeSpan::TicksPerDay}, SpanCase{"1:02:03:04", 937840000000},
                             SpanCase{"02:03", 2 * TimeSpan::TicksPerHour + 3 * TimeSpan::TicksPerMinute},
                             SpanCase{"24:00:00", std::nullopt}, SpanCase{"00:60:00", std::nullopt},
                             SpanCase{"", std::nullopt}, SpanCase{"1.", std::nullopt},
                             SpanCase{"abc", std::nullopt}, SpanCase{"99999999.00:00:00", std::nullopt}}) {
        const std::optional<TimeSpan> span = ParseTimeSpan(c.text);
        // Has to stop the test on a mismatch, since both optionals are dereferenced below on the
        // strength of one check.
        ASSERT_EQ(span.has_value(), c.ticks.has_value()) << c.text;
        if (span) {
            EXPECT_EQ(span->Ticks(), *c.ticks) << c.text;
        }
    }
    for (const char* bad : {"2021-02-29T00:00:00Z", "2021-01-01T25:00:00", "2021-1-01",
                            "2021-01-01T00:00:00+15:00", "2021-01-01T00:00:00Zx", "0000-01-01"}) {
        EXPECT_FALSE(ParseRoundTripDate(bad)) << bad;
    }
    const DateTime longFraction = *ParseRoundTripDate("2021-01-01T00:00:00.123456789Z");
    // Nine digits are given and seven fit. The rest is cut off: rounding would give 1234568.
    EXPECT_EQ(longFraction.Ticks() % TimeSpan::TicksPerSecond, 1234567);
    EXPECT_TRUE(ParseRoundTripDate("2021-01-01")->IsIdentical(DateTime(2021, 1, 1)));
    EXPECT_FALSE(FromJavaScriptMilliseconds(1e300));
    // This many milliseconds before 1970 is midnight on 1 January of year 1, which is tick 0.
    EXPECT_TRUE(FromJavaScriptMilliseconds(-62135596800000.0)->IsIdentical(DateTime(0, DateTimeKind::Utc)));
}
