/*
 * Writes time spans and dates by splitting them into fields and padding each one. A time span has
 * three fixed layouts built directly from its tick count. For dates, one-letter formats are mapped
 * to custom patterns, and FormatDateCustom interprets every pattern, so standard and custom
 * formats share one set of rules. The local time zone is consulted only for the offset letters K
 * and z.
 */
#include "framework/utility/format.h"

#include <string>

#include "framework/utility/local_time_zone.h"

// Time spans and dates.
namespace Denovra::Utility {

namespace {

std::string TwoDigits(int value) {
    std::string out(2, '0');
    // Keeps just the last two decimal digits, so callers must pass 0 to 99.
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out;
}

std::string Padded(std::int64_t value, int width) {
    std::string text = std::to_string(value);
    // width is a minimum: 7 at width 2 gives "07", while 2024 at width 2 stays "2024".
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
    return text;
}

std::string Offset(TimeSpan offset, bool withColon) {
    // An offset of zero gets a plus sign, as in "+00:00".
    std::string out = offset.Ticks() < 0 ? "-" : "+";
    const TimeSpan magnitude = offset.Duration();
    out += TwoDigits(static_cast<int>(magnitude.Ticks() / TimeSpan::TicksPerHour));
    if (withColon) out += ':';
    out += TwoDigits(magnitude.Minutes());
    return out;
}

// Indexed by the number behind DayOfWeek(), so the order is part of the logic. Months are indexed
// by Month() - 1.
constexpr const char* DayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
constexpr const char* MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};

std::string FormatDateCustom(DateTime value, std::string_view format) {
    std::string out;
    // Ticks within the current second, treated below as seven decimal digits.
    const std::int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        // The length of a run of equal characters selects the form: "d" gives 5, "dd" 05, "ddd"
        // the short day name and four or more the full one.
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == ch) ++run;
        const int n = static_cast<int>(run);
        switch (ch) {
            case 'd':
                if (n <= 2)
                    out += Padded(value.Day(), n);
                else if (n == 3)
                    out += std::string(DayNames[static_cast<int>(value.DayOfWeek())]).substr(0, 3);
                else
                    out += DayNames[static_cast<int>(value.DayOfWeek())];
                break;
            case 'M':
                if (n <= 2)
                    out += Padded(value.Month(), n);
                else if (n == 3)
                    out += std::string(MonthNames[value.Month() - 1]).substr(0, 3);
                else
                    out += MonthNames[value.Month() - 1];
                break;
            case 'y':
                // One or two letters show the year within its century: 2005 is "5" with "y" and
                // "05" with "yy". Longer runs pad the full year.
                out += n <= 2 ? Padded(value.Year() % 100, n) : Padded(value.Year(), n);
                break;
            case 'H':
                out += Padded(value.Hour(), n > 2 ? 2 : n);
                break;
            case 'h':
                // Hours 0 and 12 both show as 12, and 15 shows as 3.
                out += Padded(value.Hour() % 12 == 0 ? 12 : value.Hour() % 12, n > 2 ? 2 : n);
                break;
            case 'm':
                out += Padded(value.Minute(), n > 2 ? 2 : n);
                break;
            case 's':
                out += Padded(value.Second(), n > 2 ? 2 : n);
                break;
            case 'f':
            case 'F': {
                const int width = n > 7 ? 7 : n;
                std::int64_t part = fraction;
                // Drops digits without rounding, so a shown time never runs ahead of the real one:
                // 1234567 ticks with "fff" is divided by ten four times and gives 123.
                for (int k = width; k < 7; ++k) part /= 10;
                std::string digits = Padded(part, width);
                if (ch == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // When 'F' has nothing left to show, a point written just before it goes too,
                    // so "ss.FFF" on a full second prints only the seconds.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't':
                out += value.Hour() < 12 ? (n == 1 ? "A" : "AM") : (n == 1 ? "P" : "PM");
                break;
            case 'K':
                // A date of neither kind adds nothing here, whereas 'z' below treats it as local.
                if (value.Kind() == DateTimeKind::Utc)
                    out += 'Z';
                else if (value.Kind() == DateTimeKind::Local)
                    out += Offset(LocalTimeZone::OffsetAtLocal(value), true);
                break;
            case 'z': {
                const TimeSpan offset = value.Kind() == DateTimeKind::Utc
                                            ? TimeSpan::Zero()
                                            : LocalTimeZone::OffsetAtLocal(value);
                // Three or more letters give hours and minutes, as in "+05:30"; one or two give
                // the hours alone, padded to that many digits.
                if (n >= 3) {
                    out += Offset(offset, true);
                } else {
                    out += offset.Ticks() < 0 ? '-' : '+';
                    out += Padded(offset.Duration().Ticks() / TimeSpan::TicksPerHour, n);
                }
                break;
            }
            case '\'':
            case '"': {
                // Sets i itself and continues, because the run length of the quote character means
                // nothing here: in "''" the second quote closes the first. An unclosed quote takes
                // in the rest of the pattern.
                std::size_t j = i + 1;
                while (j < format.size() && format[j] != ch) out += format[j++];
                i = j < format.size() ? j + 1 : j;
                continue;
            }
            case '\\':
                // Copies the next character whatever it is; i moves by two, not by the run, so
                // each backslash escapes one character.
                if (i + 1 < format.size()) out += format[i + 1];
                i += 2;
                continue;
            case '%':
                // Printing nothing, '%' lets a single letter be used as a pattern: "d" alone is
                // the short date, while "%d" is the day number.
                i += 1;
                continue;
            default:
                // Separators such as ':' and '/' arrive here and are copied as they are, as many
                // as the run holds.
                out.append(run, ch);
                break;
        }
        i += run;
    }
    return out;
}

}  // namespace

std::string Format(TimeSpan value, std::string_view format) {
    const std::int64_t ticks = value.Ticks();
    std::string out = ticks < 0 ? "-" : "";
    // Unsigned negation holds even for the lowest tick count, which has no positive signed
    // counterpart. All fields below come from this magnitude, with the sign already in out.
    const std::uint64_t magnitude =
        ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    const std::uint64_t days = magnitude / TimeSpan::TicksPerDay;
    const std::uint64_t rest = magnitude % TimeSpan::TicksPerDay;
    const int hours = static_cast<int>(rest / TimeSpan::TicksPerHour);
    const int minutes = static_cast<int>(rest / TimeSpan::TicksPerMinute % 60);
    const int seconds = static_cast<int>(rest / TimeSpan::TicksPerSecond % 60);
    const std::int64_t fraction = static_cast<std::int64_t>(rest % TimeSpan::TicksPerSecond);
    // One day, 2 hours, 3 minutes and 4.5 seconds is "1:2:03:04.5" with "g", "1:02:03:04.5000000"
    // with "G" and "1.02:03:04.5000000" otherwise. Any other format text falls through to that
    // last layout.
    if (format == "g") {
        if (days > 0) out += std::to_string(days) + ":";
        out += std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
        if (fraction != 0) {
            // Padding comes before trimming, since leading zeros carry the value: 500000 ticks
            // become "0500000" and then "05". The trim loop ends because the fraction is not zero.
            std::string digits = Padded(fraction, 7);
            while (digits.back() == '0') digits.pop_back();
            out += "." + digits;
        }
        return out;
    }
    if (format == "G") {
        return out + std::to_string(days) + ":" + TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" +
               TwoDigits(seconds) + "." + Padded(fraction, 7);
    }
    if (days > 0) out += std::to_string(days) + ".";
    out += TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
    if (fraction != 0) out.append(".").append(Padded(fraction, 7));
    return out;
}

std::string Format(DateTime value, std::string_view format) {
    // Longer texts are patterns from the start. A single character without a case below also ends
    // up as a pattern, so "y" prints the year within its century.
    if (format.size() <= 1) {
        switch (format.empty() ? 'G' : format[0]) {
            case 'o':
            case 'O':
                // Quotes keep the separators and the T literal, and the final K adds the zone part
                // according to the kind.
                return FormatDateCustom(value, "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK");
            case 's':
                return FormatDateCustom(value, "yyyy'-'MM'-'dd'T'HH':'mm':'ss");
            case 'u':
                return FormatDateCustom(value, "yyyy'-'MM'-'dd HH':'mm':'ss'Z'");
            case 'd':
                return FormatDateCustom(value, "MM/dd/yyyy");
            case 'D':
                return FormatDateCustom(value, "dddd, dd MMMM yyyy");
            case 'g':
                return FormatDateCustom(value, "MM/dd/yyyy HH:mm");
            case 'G':
                return FormatDateCustom(value, "MM/dd/yyyy HH:mm:ss");
            case 't':
                return FormatDateCustom(value, "HH:mm");
            case 'T':
                return FormatDateCustom(value, "HH:mm:ss");
            default:
                break;
        }
    }
    return FormatDateCustom(value, format);
}

}  // namespace Denovra::Utility
