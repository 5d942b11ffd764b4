/*
 * Turns text or a JavaScript number into dates and time spans, giving nullopt for input it
 * refuses. The two text parsers walk a Cursor from left to right, choose the form by the
 * separators they meet, and require the whole text to be used up. Fields are checked for range
 * before they are turned into ticks. A date with an offset goes through UTC to local time.
 */
#include "framework/utility/time_parse.h"

#include <cmath>
#include <cstdint>

namespace Denovra::Utility {

namespace {

// Views text it does not own. A failed digit read may already have moved past some digits and
// cannot be undone, so the parsers then give up on the whole text.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : _text(text) {}
    bool AtEnd() const { return _at >= _text.size(); }
    char Peek() const { return AtEnd() ? '\0' : _text[_at]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++_at;
        return true;
    }
    // Exactly `count` digits.
    bool Digits(int count, int* value) {
        int v = 0;
        for (int i = 0; i < count; ++i) {
            const char c = Peek();
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
            ++_at;
        }
        *value = v;
        return true;
    }
    // One or more digits, at most `maxDigits`.
    bool Number(int maxDigits, std::int64_t* value, int* digits = nullptr) {
        std::int64_t v = 0;
        int n = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            // A digit beyond the limit fails the read instead of being left for the next field:
            // with a limit of 2, 123 is refused, not split.
            if (n == maxDigits) return false;
            v = v * 10 + (Peek() - '0');
            ++_at;
            ++n;
        }
        if (digits) *digits = n;
        *value = v;
        return n > 0;
    }
    void SkipBlanks() {
        while (Peek() == ' ' || Peek() == '\t') ++_at;
    }
    // Fraction digits after the point as ticks (seven digits; more are cut).
    bool Fraction(std::int64_t* ticks) {
        std::int64_t v = 0;
        int n = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            if (n < 7) v = v * 10 + (Peek() - '0');
            ++_at;
            ++n;
        }
        if (n == 0) return false;
        // Pads to seven places: .5 becomes 5,000,000 ticks, half a second.
        for (int i = n; i < 7; ++i) v *= 10;
        *ticks = v;
        return true;
    }

  private:
    std::string_view _text;
    std::size_t _at = 0;
};

}  // namespace

std::optional<DateTime> ParseRoundTripDate(std::string_view text) {
    Cursor c(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    if (!c.Digits(4, &year) || !c.Take('-') || !c.Digits(2, &month) || !c.Take('-') || !c.Digits(2, &day))
        return std::nullopt;
    if (!DateTime::IsValid(year, month, day)) return std::nullopt;
    DateTimeKind kind = DateTimeKind::Unspecified;
    std::int64_t offsetTicks = 0;
    bool hasOffset = false;
    if (!c.AtEnd()) {
        if (!c.Take('T') && !c.Take(' ')) return std::nullopt;
        if (!c.Digits(2, &hour) || !c.Take(':') || !c.Digits(2, &minute)) return std::nullopt;
        if (c.Take(':')) {
            if (!c.Digits(2, &second)) return std::nullopt;
            if (c.Take('.') && !c.Fraction(&fraction)) return std::nullopt;
        }
        if (c.Take('Z')) {
            kind = DateTimeKind::Utc;
        } else if (c.Peek() == '+' || c.Peek() == '-') {
            const bool negative = c.Peek() == '-';
            c.Take(c.Peek());
            int offsetHours = 0, offsetMinutes = 0;
            if (!c.Digits(2, &offsetHours)) return std::nullopt;
            // Without a colon the minutes may follow directly or be absent: +0330 reads 3 and 30,
            // while +03 is already at the end.
            if (c.Take(':')) {
                if (!c.Digits(2, &offsetMinutes)) return std::nullopt;
            } else if (!c.AtEnd() && !c.Digits(2, &offsetMinutes)) {
                return std::nullopt;
            }
            if (offsetHours > 14 || offsetMinutes > 59) return std::nullopt;
            offsetTicks = (offsetHours * TimeSpan::TicksPerHour + offsetMinutes * TimeSpan::TicksPerMinute) *
                          (negative ? -1 : 1);
            hasOffset = true;
        }
        if (!c.AtEnd()) return std::nullopt;
    }
    if (!DateTime::IsValid(year, month, day, hour, minute, second)) return std::nullopt;
    const std::int64_t ticks = DateTime(year, month, day, hour, minute, second).Ticks() + fraction;
    if (!hasOffset) return DateTime(ticks, kind);
    // The offset tells how far the written time is ahead of UTC, so it is subtracted: 12:00+03:00
    // is 09:00 UTC. Near either end of the calendar this can leave the range.
    const std::int64_t utc = ticks - offsetTicks;
    if (utc < DateTime::MinTicks || utc > DateTime::MaxTicks) return std::nullopt;
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

std::optional<TimeSpan> ParseTimeSpan(std::string_view text) {
    Cursor c(text);
    c.SkipBlanks();
    // The sign is kept apart because in -00:30 the first field is 0 and could not carry it.
    const bool negative = c.Take('-');
    std::int64_t first = 0;
    if (!c.Number(8, &first)) return std::nullopt;
    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (c.Take('.')) {
        days = first;
        if (!c.Number(2, &hours) || !c.Take(':') || !c.Number(2, &minutes)) return std::nullopt;
        if (c.Take(':') && !c.Number(2, &seconds)) return std::nullopt;
        if (c.Take('.') && !c.Fraction(&fraction)) return std::nullopt;
    } else if (c.Take(':')) {
        hours = first;
        if (!c.Number(2, &minutes)) return std::nullopt;
        if (c.Take(':')) {
            if (!c.Number(2, &seconds)) return std::nullopt;
            // A third colon shows that the first field was days, so the fields move up one place:
            // 1:02:03:04 was held as 1 h 2 min 3 s and becomes 1 day 2 h 3 min, then 4 s.
            if (c.Take(':')) {  // d:hh:mm:ss
                days = hours;
                hours = minutes;
                minutes = seconds;
                if (!c.Number(2, &seconds)) return std::nullopt;
            }
            if (c.Take('.') && !c.Fraction(&fraction)) return std::nullopt;
        }
    } else {
        days = first;
    }
    c.SkipBlanks();
    // The days bound keeps the sum within 64 bits: 10,675,198 days 23:59:59.9999999 is one tick
    // short of 9,223,371,936,000,000,000, and the largest value is 9,223,372,036,854,775,807.
    // Hours stop at 23, so 24:00 is refused.
    if (!c.AtEnd() || days > 10'675'198 || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    const std::int64_t ticks = days * TimeSpan::TicksPerDay + hours * TimeSpan::TicksPerHour +
                               minutes * TimeSpan::TicksPerMinute + seconds * TimeSpan::TicksPerSecond +
                               fraction;
    return TimeSpan(negative ? -ticks : ticks);
}

std::optional<DateTime> FromJavaScriptMilliseconds(double milliseconds) {
    // NaN makes both range comparisons below false, so without this test it would reach the
    // integer cast, which is undefined for it.
    if (!std::isfinite(milliseconds)) return std::nullopt;
    // The range is tested in floating point, because casting a huge double to an integer first
    // would be undefined.
    const double ticks =
        milliseconds * TimeSpan::TicksPerMillisecond + static_cast<double>(DateTime::UnixEpochTicks);
    if (ticks < 0 || ticks > static_cast<double>(DateTime::MaxTicks)) return std::nullopt;
    return DateTime(
        DateTime::UnixEpochTicks + static_cast<std::int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond,
        DateTimeKind::Utc);
}

}  // namespace Denovra::Utility
