/*
 * Converts between calendar parts and a tick count, and between UTC and local time. Building a
 * date checks the parts, counts the whole days before it and adds the time of day. Reading year,
 * month or day goes the other way through Split, which is rerun on each call because only ticks
 * and kind are stored. The calendar is the Gregorian one, applied back to year 1.
 */
#include "framework/utility/date_time.h"

#include <cassert>

#include "framework/utility/local_time_zone.h"

namespace Denovra::Utility {

namespace {
// Entry m - 1 is the number of days before month m, and entry m the number up to its end. The
// thirteenth entry is the length of the year, so December needs no special case.
constexpr int DaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int DaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// Leap days included: 400 years hold 97 of them, 100 years 24 and 4 years 1.
constexpr int DaysPer400Years = 146'097;
constexpr int DaysPer100Years = 36'524;
constexpr int DaysPer4Years = 1'461;
}  // namespace

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    // Keeps the month inside the table. The result 0 also makes IsValid refuse any day of such a
    // month.
    if (month < 1 || month > 12) return 0;
    const int* days = IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    return days[month] - days[month - 1];
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60 && millisecond >= 0 && millisecond < 1000;
}

// Expects parts that passed IsValid, since the month indexes the table unchecked.
std::int64_t DateTime::DateToTicks(int year, int month, int day) {
    const int* days = IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    const std::int64_t y = year - 1;
    // Full years give 365 days each plus their leap days. For 1970-01-01, y is 1969: 718685 + 492
    // - 19 + 4 = 719162 days, which is UnixEpochTicks once multiplied by the ticks of a day.
    const std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _kind(kind) {
    assert(IsValid(year, month, day, hour, minute, second, millisecond) &&
           "a date built from parts must name a real day and time: check outside input with IsValid");
    // Where assert is compiled out, invalid parts leave the ticks at 0, so the result is
    // 0001-01-01 with the requested kind.
    if (!IsValid(year, month, day, hour, minute, second, millisecond)) return;
    _ticks = DateToTicks(year, month, day) + hour * TimeSpan::TicksPerHour +
             minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
             millisecond * TimeSpan::TicksPerMillisecond;
}

// Peels off 400-, 100-, 4- and 1-year blocks from the day count. For 2000-12-31 the count is
// 730484: four 400-year blocks leave 146096, the quotient 4 is held at 3 and leaves 36524, then 24
// four-year blocks leave 1460, and 4 is again held at 3, leaving day index 365. The year is 1600 +
// 300 + 96 + 3 + 1 = 2000. Null pointers skip parts the caller does not want.
void DateTime::Split(int* year, int* month, int* day, int* dayOfYear) const {
    int n = static_cast<int>(_ticks / TimeSpan::TicksPerDay);
    const int y400 = n / DaysPer400Years;
    n -= y400 * DaysPer400Years;
    int y100 = n / DaysPer100Years;
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * DaysPer100Years;
    const int y4 = n / DaysPer4Years;
    n -= y4 * DaysPer4Years;
    int y1 = n / 365;
    if (y1 == 4) y1 = 3;  // the last day of a leap cycle
    n -= y1 * 365;
    const int y = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    const int* days = IsLeapYear(y) ? DaysToMonth366 : DaysToMonth365;
    // The search ends by December, because the day index is below the year's length in the last
    // entry.
    int m = 1;
    while (n >= days[m]) ++m;
    if (year) *year = y;
    if (month) *month = m;
    if (day) *day = n - days[m - 1] + 1;
    if (dayOfYear) *dayOfYear = n + 1;
}

int DateTime::Year() const {
    int year = 0;
    Split(&year, nullptr, nullptr, nullptr);
    return year;
}

int DateTime::Month() const {
    int month = 0;
    Split(nullptr, &month, nullptr, nullptr);
    return month;
}

int DateTime::Day() const {
    int day = 0;
    Split(nullptr, nullptr, &day, nullptr);
    return day;
}

int DateTime::DayOfYear() const {
    int dayOfYear = 0;
    Split(nullptr, nullptr, nullptr, &dayOfYear);
    return dayOfYear;
}

// Day 0 gives 1, Monday. The enum needs its namespace here, since the method's own name hides it.
Utility::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Utility::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    // AddTicks keeps the old kind, so the shifted ticks are wrapped again as Utc. With an offset
    // of +2 hours, 12:00 local becomes 10:00. Near the ends of the range the shift is clamped, and
    // converting back may not restore the value.
    return DateTime(AddTicks(-LocalTimeZone::OffsetAtLocal(*this).Ticks()).Ticks(), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return DateTime(AddTicks(LocalTimeZone::OffsetAtUtc(*this).Ticks()).Ticks(), DateTimeKind::Local);
}

}  // namespace Denovra::Utility
