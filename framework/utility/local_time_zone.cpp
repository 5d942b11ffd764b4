#include "framework/utility/local_time_zone.h"

#include <utility>

namespace Denovra::Utility {

namespace {
LocalTimeZone::OffsetSource& Source() {
    static LocalTimeZone::OffsetSource source;
    return source;
}
}  // namespace

void LocalTimeZone::Install(OffsetSource source) {
    Source() = std::move(source);
}

TimeSpan LocalTimeZone::OffsetAtUtc(DateTime utc) {
    return Source() ? Source()(DateTime::SpecifyKind(utc, DateTimeKind::Utc)) : TimeSpan::Zero();
}

TimeSpan LocalTimeZone::OffsetAtLocal(DateTime local) {
    // Take the offset at the UTC moment the local time would be under the offset of that same reading;
    // around a daylight-saving switch this picks one of the two readings, which is all a wall clock allows.
    const TimeSpan guess = OffsetAtUtc(DateTime(local.Ticks(), DateTimeKind::Utc));
    return OffsetAtUtc(DateTime(local.Ticks(), DateTimeKind::Utc) - guess);
}

}  // namespace Denovra::Utility
