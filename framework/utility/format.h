#pragma once
// Numbers, time spans and dates as text, in the invariant culture ("." decimal point, "," group separator);
// stored texts and the tests' reference table depend on every digit. Every format text the system uses goes
// through here: custom numeric formats ("0", "0.00", "+0;-0", "#,##0", sections, quotes, "%"), the
// standard ones ("N0", "F2", "G", "R", "D"), time spans ("c", "g", "G"), dates ("o", "dd.MM.yyyy" and
// other custom date patterns) and composite formats ("{0}", "{1:0.00}", "{0,5}", "{{", "}}").
//
// Before a float is formatted it is cut to 7 significant digits (15 for a double), halves away from
// zero; then the format rounds those digits again, halves away from zero. A negative value that rounds
// to zero prints as zero, with the positive section of a sectioned format. Scientific notation inside
// custom formats ("0.0E+00") is not supported; such letters print literally.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "base/result.h"
#include "framework/utility/date_time.h"
#include "framework/utility/time_span.h"

namespace Denovra::Utility {

// An empty format is the general one ("G").
std::string Format(double value, std::string_view format = {});
std::string Format(float value, std::string_view format = {});
std::string Format(std::int64_t value, std::string_view format = {});
std::string Format(std::int32_t value, std::string_view format = {});

// "c" (the default): [-][d.]hh:mm:ss[.fffffff]; "g": [-][d:]h:mm:ss[.FFFFFFF]; "G": [-]d:hh:mm:ss.fffffff.
std::string Format(TimeSpan value, std::string_view format = {});

// "o" round trip (seven fraction digits, then "Z", the local offset or nothing, by kind), "s", and
// custom patterns of d, M, y, H, h, m, s, f, F, t, K, quotes and backslash. The default is "G".
std::string Format(DateTime value, std::string_view format);
inline std::string FormatRoundTrip(DateTime value) {
    return Format(value, "o");
}

// One value for a composite format. Enumerations are passed by name (a text).
class FormatArgument {
  public:
    FormatArgument(const char* text) : _value(std::string(text ? text : "")) {}
    FormatArgument(std::string_view text) : _value(std::string(text)) {}
    FormatArgument(const std::string& text) : _value(text) {}
    FormatArgument(bool value) : _value(value) {}
    FormatArgument(int value) : _value(static_cast<std::int64_t>(value)) {}
    FormatArgument(long value) : _value(static_cast<std::int64_t>(value)) {}
    FormatArgument(long long value) : _value(static_cast<std::int64_t>(value)) {}
    FormatArgument(unsigned value) : _value(static_cast<std::int64_t>(value)) {}
    FormatArgument(float value) : _value(value) {}
    FormatArgument(double value) : _value(value) {}
    FormatArgument(TimeSpan value) : _value(value) {}
    FormatArgument(DateTime value) : _value(value) {}

    std::string ToString(std::string_view format) const;

  private:
    std::variant<std::string, bool, std::int64_t, float, double, TimeSpan, DateTime> _value;
};

// Fills {index[,width][:format]} placeholders; "{{" and "}}" are literal braces. A malformed
// placeholder, a lone brace or an index without an argument is copied as it stands, so a faulty
// translation still shows its text; CheckCompositeFormat tells what is wrong with a format.
std::string FormatComposite(std::string_view format, std::span<const FormatArgument> arguments);
inline std::string FormatComposite(std::string_view format, std::initializer_list<FormatArgument> arguments) {
    return FormatComposite(format, std::span<const FormatArgument>(arguments.begin(), arguments.size()));
}
template <class... Args>
requires(std::is_constructible_v<FormatArgument, const Args&>&&...) std::string
    FormatComposite(std::string_view format, const Args&... arguments) {
    const std::array<FormatArgument, sizeof...(Args)> list{FormatArgument(arguments)...};
    return FormatComposite(format, std::span<const FormatArgument>(list.data(), list.size()));
}

// Whether the format is well formed for that many arguments; else a description of the first fault.
Base::Result<void> CheckCompositeFormat(std::string_view format, std::size_t argumentCount);

}  // namespace Denovra::Utility
