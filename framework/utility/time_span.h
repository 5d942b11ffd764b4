/*
 * Holds a length of time as one signed 64-bit tick count, from which the parts, totals and
 * comparisons are computed on demand. The factories that take a double go through Interval, which
 * rounds to milliseconds and clamps. Sums and differences meet in SaturatedAdd, and negation has
 * its own guard for the smallest value, so arithmetic between spans stops at MinValue or MaxValue.
 */
#pragma once
// A signed length of time in ticks of 100 ns, as the stored records and the wire spell it.
#include <compare>
#include <cstdint>
#include <limits>

namespace Denovra::Utility {

class TimeSpan {
  public:
    // The 64-bit type matters: it makes an int multiplied by one of these constants a 64-bit
    // product.
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}
    // Parts need not lie within their usual range; they simply add up, so 0 hours and 90 minutes
    // read back as Hours 1 and Minutes 30.
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : _ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                 seconds * TicksPerSecond + milliseconds * TicksPerMillisecond) {}

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan MinValue() { return TimeSpan(std::numeric_limits<std::int64_t>::min()); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(std::numeric_limits<std::int64_t>::max()); }
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // These round to whole milliseconds, halves away from zero; stored start times of rounds depend on
    // it. Out-of-range values give MinValue or MaxValue.
    static constexpr TimeSpan FromDays(double days) { return Interval(days, 86'400'000.0); }
    static constexpr TimeSpan FromHours(double hours) { return Interval(hours, 3'600'000.0); }
    static constexpr TimeSpan FromMinutes(double minutes) { return Interval(minutes, 60'000.0); }
    static constexpr TimeSpan FromSeconds(double seconds) { return Interval(seconds, 1'000.0); }
    static constexpr TimeSpan FromMilliseconds(double milliseconds) { return Interval(milliseconds, 1.0); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    // Division and remainder cut toward zero, so each part of a negative span is negative or zero:
    // minus 90 minutes gives Hours -1 and Minutes -30, while TotalHours gives -1.5.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    constexpr TimeSpan Duration() const { return _ticks < 0 ? -*this : *this; }
    constexpr TimeSpan operator-() const {
        // The smallest value has no positive counterpart in 64 bits, so negating it would
        // overflow. It gives MaxValue, one tick short of its magnitude; Duration relies on this
        // too.
        return _ticks == std::numeric_limits<std::int64_t>::min() ? MaxValue() : TimeSpan(-_ticks);
    }
    constexpr TimeSpan operator+(TimeSpan other) const {
        return TimeSpan(SaturatedAdd(_ticks, other._ticks));
    }
    constexpr TimeSpan operator-(TimeSpan other) const { return *this + -other; }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

    constexpr auto operator<=>(const TimeSpan&) const = default;

    // Sums that leave the range stop at its ends instead of wrapping around.
    static constexpr std::int64_t SaturatedAdd(std::int64_t a, std::int64_t b) {
        std::int64_t sum = 0;
        // A sum can overflow only when both terms have the same sign, so the sign of b alone tells
        // which end was passed.
        if (__builtin_add_overflow(a, b, &sum))
            return b > 0 ? std::numeric_limits<std::int64_t>::max()
                         : std::numeric_limits<std::int64_t>::min();
        return sum;
    }

  private:
    static constexpr TimeSpan Interval(double value, double millisecondsPerUnit) {
        // The cast below cuts toward zero, so half a unit is added away from zero first: 2.5 ms
        // becomes 3.0 and gives 3, and -2.5 becomes -3.0 and gives -3.
        const double milliseconds = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
        constexpr double limit = 922'337'203'685'477.0;  // whole milliseconds that fit in 64-bit ticks
        // Written as a negated comparison so that NaN enters this branch as well; value != value
        // is true only for NaN, which gives Zero. Both limits are tested before the cast, which
        // would be undefined outside the 64-bit range.
        if (!(milliseconds < limit)) return value != value ? Zero() : MaxValue();
        if (!(milliseconds > -limit)) return MinValue();
        return TimeSpan(static_cast<std::int64_t>(milliseconds) * TicksPerMillisecond);
    }

    std::int64_t _ticks = 0;
};

}  // namespace Denovra::Utility
