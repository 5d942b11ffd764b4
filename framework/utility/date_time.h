#pragma once
// A moment as ticks of 100 ns since 0001-01-01 00:00, with the kind that tells whether it is UTC, local
// time or unspecified. Comparisons and differences look at the ticks only, whatever the kinds.
#include <compare>
#include <cstdint>

#include "framework/utility/time_span.h"

namespace Denovra::Utility {

enum class DateTimeKind : std::int32_t { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : std::int32_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
  public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks outside the valid range are clamped to it.
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : _ticks(ticks < MinTicks   ? MinTicks
                 : ticks > MaxTicks ? MaxTicks
                                    : ticks),
          _kind(kind) {}
    // Parts must form a valid date and time (see IsValid); anything else is a programming error.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(MinTicks); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static constexpr DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
    static constexpr DateTime SpecifyKind(DateTime value, DateTimeKind kind) {
        return DateTime(value._ticks, kind);
    }

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
    static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0);

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    Utility::DayOfWeek DayOfWeek() const;
    constexpr int Hour() const { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
    constexpr int Minute() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
    constexpr int Second() const { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
    constexpr int Millisecond() const {
        return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000);
    }
    constexpr DateTime Date() const { return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind); }
    constexpr TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    // Results outside the valid range are clamped to it. The Add* of fractional units round to whole
    // milliseconds (halves away from zero), like TimeSpan::FromSeconds.
    constexpr DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    constexpr DateTime AddTicks(std::int64_t ticks) const {
        return DateTime(TimeSpan::SaturatedAdd(_ticks, ticks), _kind);
    }
    constexpr DateTime AddMilliseconds(double value) const { return Add(TimeSpan::FromMilliseconds(value)); }
    constexpr DateTime AddSeconds(double value) const { return Add(TimeSpan::FromSeconds(value)); }
    constexpr DateTime AddMinutes(double value) const { return Add(TimeSpan::FromMinutes(value)); }
    constexpr DateTime AddHours(double value) const { return Add(TimeSpan::FromHours(value)); }
    constexpr DateTime AddDays(double value) const { return Add(TimeSpan::FromDays(value)); }

    // Conversions between UTC and local time use LocalTimeZone. An unspecified value counts as local
    // for ToUniversalTime and as UTC for ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    constexpr DateTime operator+(TimeSpan span) const { return Add(span); }
    constexpr DateTime operator-(TimeSpan span) const { return Add(-span); }
    constexpr TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }
    constexpr DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    constexpr DateTime& operator-=(TimeSpan span) { return *this = Add(-span); }

    constexpr bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const {
        return _ticks <=> other._ticks;
    }
    // Same instant and same kind: what a round trip through a stored form must keep.
    constexpr bool IsIdentical(const DateTime& other) const {
        return _ticks == other._ticks && _kind == other._kind;
    }

  private:
    static std::int64_t DateToTicks(int year, int month, int day);
    void Split(int* year, int* month, int* day, int* dayOfYear) const;

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace Denovra::Utility
