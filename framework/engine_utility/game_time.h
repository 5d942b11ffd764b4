#pragma once
// Time (static): the clock the game's day logic and the remote call client read, with an offset that can
// be set, and the day index from a configurable start of day. Header-only: it reads the engine's clock.
#include <cstdint>
#include <optional>

#include "engine/runtime/clock.h"
#include "framework/utility/date_time.h"
#include "framework/utility/time_span.h"

namespace Denovra::Utility {

class Time {
  public:
    static TimeSpan& UnbiasedTimeOffset() {
        static TimeSpan offset;
        return offset;
    }
    // Time of day at which a new day begins (midnight by default).
    static TimeSpan& NewDayTime() {
        static TimeSpan newDay;
        return newDay;
    }

    static DateTime Now() {
        return DateTime(Engine::Clock::LocalNowTicks(), DateTimeKind::Local) + UnbiasedTimeOffset();
    }
    static DateTime UtcNow() {
        return DateTime(Engine::Clock::UtcNowTicks(), DateTimeKind::Utc) + UnbiasedTimeOffset();
    }

    // The start of t's day; none for the zero date.
    static std::optional<DateTime> ToNewDayTime(DateTime t) {
        if (t.Ticks() == 0) return std::nullopt;
        DateTime start = t.Date() + NewDayTime();
        if (t.TimeOfDay() < NewDayTime()) start -= TimeSpan::FromDays(1);
        return start;
    }
    // Whole days from 1 January 2000 to the start of t's day; 0 for the zero date.
    static std::int64_t ToDayIndex(DateTime t) {
        const auto start = ToNewDayTime(t);
        if (!start) return 0;
        return (*start - DateTime(2000, 1, 1)).Ticks() / TimeSpan::TicksPerDay;
    }
    static std::int64_t DayIndex() { return ToDayIndex(Now()); }
    static TimeSpan TimeToNewDay() {
        const DateTime now = Now();
        if (const auto next = ToNewDayTime(now + TimeSpan::FromDays(1))) return *next - now;
        return DateTime(Engine::Clock::LocalNowTicks(), DateTimeKind::Local).Date() + NewDayTime() +
               TimeSpan::FromDays(1) - now;
    }
};

}  // namespace Denovra::Utility
