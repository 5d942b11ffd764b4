#pragma once
// Reading back the texts that Format writes for dates and time spans.
#include <optional>
#include <string_view>

#include "framework/utility/date_time.h"
#include "framework/utility/time_span.h"

namespace Denovra::Utility {

// ISO 8601 as the round-trip form writes it: yyyy-MM-ddTHH:mm[:ss[.fraction]] followed by "Z" (a UTC
// value), an offset such as +03:00, +0300 or +03 (converted to a local value through LocalTimeZone), or
// nothing (unspecified kind); a date alone is accepted too. Fraction digits past the seventh are cut.
std::optional<DateTime> ParseRoundTripDate(std::string_view text);

// [-]d, or [-][d.]hh:mm[:ss[.fffffff]], or [-]d:hh:mm:ss[.fffffff]; blanks around it are ignored.
std::optional<TimeSpan> ParseTimeSpan(std::string_view text);

// A JavaScript date: milliseconds since 1970-01-01 UTC; none outside the range of DateTime.
std::optional<DateTime> FromJavaScriptMilliseconds(double milliseconds);

}  // namespace Denovra::Utility
