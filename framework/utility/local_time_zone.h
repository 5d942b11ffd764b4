#pragma once
// The offset of local time from UTC, for the conversions and the "o" form of local date-times.
// This library reads no clock of its own: the program installs the offset source it trusts (the game
// routes it to the engine clock's time source). Until one is installed, local time equals UTC.
#include <functional>

#include "framework/utility/date_time.h"
#include "framework/utility/time_span.h"

namespace Denovra::Utility {

class LocalTimeZone {
  public:
    // Offset of local time from UTC at a UTC moment.
    using OffsetSource = std::function<TimeSpan(DateTime utc)>;

    // An empty source puts back the default (offset zero).
    static void Install(OffsetSource source);
    static TimeSpan OffsetAtUtc(DateTime utc);
    // Offset in force at a local wall-clock time.
    static TimeSpan OffsetAtLocal(DateTime local);
};

}  // namespace Denovra::Utility
