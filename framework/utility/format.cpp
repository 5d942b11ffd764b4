/*
 * Turns numbers, time spans and dates into text by format string, and fills {index,width:format}
 * placeholders in composite strings. A number first becomes decimal digits with a scale; rounding
 * works on those digits, and a fixed, general or custom-pattern writer then lays them out. Dates
 * go through one pattern writer, with the one-letter formats mapped to patterns first. For a
 * composite string, one pass finds the placeholders and asks the argument for its text, which
 * leads back to the Format overload for the stored type. The same pass runs without output to
 * check a string. The functions here keep no state between calls.
 */
#include "framework/utility/format.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "framework/utility/local_time_zone.h"

namespace Denovra::Utility {

namespace {

// Significant digits kept by default for float and double. FormatFloating also compares its
// precision with FloatPrecision to tell a float from a double in the 'R' format, so the two
// constants have to stay different.
constexpr int FloatPrecision = 7;
constexpr int DoublePrecision = 15;

// A number as its significant decimal digits (no trailing zeros; none for zero) and a scale:
// value = 0.d1d2d3... x 10^Scale.
struct Number {
    std::string Digits;
    // Place of the decimal point counted from the front of Digits: 1234.5 is "12345" with Scale 4,
    // 1200 is "12" with Scale 4, and 0.005 is "5" with Scale -2.
    int Scale = 0;
    bool Negative = false;
};

// Halves away from zero on the decimal digits; a number that rounds to zero loses its sign.
void RoundNumber(Number& number, int position) {
    // `position` counts digits kept from the front, not decimals, so callers that want two
    // decimals pass Scale + 2. A position past the end only strips trailing zeros; a negative one
    // turns the number into zero.
    std::string& d = number.Digits;
    int i = 0;
    while (i < position && i < static_cast<int>(d.size())) ++i;
    // Nines before the cut are dropped, since the carry would make them trailing zeros: "1996" cut
    // to three digits steps back over both nines and becomes "2" with Scale unchanged.
    if (i == position && i < static_cast<int>(d.size()) && d[i] >= '5') {
        while (i > 0 && d[i - 1] == '9') --i;
        if (i > 0) {
            ++d[i - 1];
        } else {
            // The carry ran off the front, so a new 1 appears one place higher: 9.96 cut to two
            // digits goes from Scale 1 to "1" with Scale 2, which is 10. With position 0, 0.6
            // becomes 1 the same way.
            ++number.Scale;
            d[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && d[i - 1] == '0') --i;
    }
    d.resize(i);
    if (i == 0) {
        number.Scale = 0;
        number.Negative = false;
    }
}

// Needs a finite value, because the parsing below relies on an 'e' in the text; FormatFloating
// sorts out the others first. The early return for zero also drops the sign of -0.0.
Number FromDouble(double value, int precision) {
    Number number;
    if (value == 0) return number;
    number.Negative = value < 0;
    // Far more digits than either precision, so the cut below sees the exact binary value's digits.
    char buffer[128];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 60);
    const std::string_view text(buffer, result.ptr - buffer);
    const std::size_t e = text.find('e');
    number.Digits.push_back(text[0]);
    // Index 1 holds the decimal point and is left out.
    number.Digits.append(text.substr(2, e - 2));
    int exponent = 0;
    // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over by hand.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // Scientific text has one digit before the point and Number has none, hence the extra one: 123
    // prints as 1.23...e+02, which gives Scale 3.
    number.Scale = exponent + 1;
    RoundNumber(number, precision);
    return number;
}

Number FromInteger(std::int64_t value) {
    Number number;
    number.Negative = value < 0;
    // Negating in unsigned arithmetic also covers the smallest int64, whose magnitude does not fit
    // in the signed type.
    std::uint64_t magnitude =
        number.Negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    number.Digits.assign(buffer, result.ptr);
    // Must be taken before the trailing zeros go: 1200 has Scale 4 and is then cut to "12".
    number.Scale = static_cast<int>(number.Digits.size());
    while (!number.Digits.empty() && number.Digits.back() == '0') number.Digits.pop_back();
    // Zero loses its only digit above, and the reset brings Scale back from 1 to 0, the form the
    // writers expect.
    if (number.Digits.empty()) number = Number();
    return number;
}

// Start of the given section (0 positive, 1 negative, 2 zero) of a format; 0 when it has no such section.
std::size_t FindSection(std::string_view format, int section) {
    // The result is a byte offset into the format, not a section number; offset 0 is the first
    // section.
    if (section == 0) return 0;
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i++];
        switch (ch) {
            // Quoted and escaped characters are skipped, so a ';' among them does not end a
            // section.
            case '\'':
            case '"':
                while (i < format.size() && format[i++] != ch) {
                }
                break;
            case '\\':
                if (i < format.size()) ++i;
                break;
            case ';':
                if (--section != 0) break;
                // An empty section counts as absent: in "0;;-" the negative section yields 0,
                // while the zero section yields offset 3.
                if (i < format.size() && format[i] != ';') return i;
                return 0;
            default:
                break;
        }
    }
    return 0;
}

constexpr std::string_view PerMille = "\xE2\x80\xB0";

// Takes its own copy of the number, since scaling and rounding change it. The first loop only
// measures the chosen section; the second walks the same section again and writes it.
std::string FormatCustom(Number number, std::string_view format) {
    std::size_t section = FindSection(format, number.Digits.empty() ? 2 : number.Negative ? 1 : 0);
    int digitCount = 0, decimalPos = -1, firstDigit = 0, lastDigit = 0;
    bool thousandSeps = false;
    for (;;) {
        digitCount = 0;
        decimalPos = -1;
        // The large value means that no '0' has been seen yet. Until the loop ends, firstDigit and
        // lastDigit are placeholder indexes counted from the left.
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        thousandSeps = false;
        int scaleAdjust = 0, thousandPos = -1, thousandCount = 0;
        std::size_t i = section;
        while (i < format.size() && format[i] != ';') {
            // The per mille sign is three bytes in UTF-8, so it is matched as a whole here. Its
            // bytes then fall to the default case, and the writing pass copies them out.
            if (format.substr(i, PerMille.size()) == PerMille) scaleAdjust += 3;
            const char ch = format[i++];
            switch (ch) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma has two meanings, settled after the scan. Between integer
                    // placeholders, as in "#,##0", it asks for grouping; directly before the
                    // decimal point each comma divides by a thousand, so "0,," shows millions.
                    // Commas before the first placeholder or after the point count for neither.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                case '\'':
                case '"':
                    while (i < format.size() && format[i++] != ch) {
                    }
                    break;
                case '\\':
                    if (i < format.size()) ++i;
                    break;
                default:
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            if (thousandPos == decimalPos)
                scaleAdjust -= thousandCount * 3;  // "0," divides by a thousand
            else
                thousandSeps = true;
        }
        if (!number.Digits.empty()) {
            number.Scale += scaleAdjust;
            // Keeps the integer digits plus one digit for each fraction placeholder. 1234.567 with
            // "0.00" has Scale 4 and 3 - 1 fraction places, so six digits stay: "123457".
            RoundNumber(number, number.Scale + digitCount - decimalPos);
            if (number.Digits.empty()) {
                // A value that rounds to zero is shown by the zero section, so that section has to
                // be measured afresh. -0.3 with "0;(0)" starts in the negative section, rounds to
                // nothing, and falls back to the first section as "0". The second round finds no
                // digits and cannot come here again.
                const std::size_t zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            number.Negative = false;
            number.Scale = 0;
        }
        break;
    }

    // From here on both are relative to the decimal point: firstDigit is the number of integer
    // places that the leftmost '0' forces, lastDigit the number of fraction places that the
    // rightmost '0' forces, negated. "0.00#" gives 1 and -2.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = number.Scale > firstDigit ? number.Scale : firstDigit;
    // A positive value counts the integer digits for which the pattern has no placeholder: 1234
    // with "0.00" gives 3.
    int adjust = number.Scale - decimalPos;
    const std::string& digits = number.Digits;
    std::size_t dig = 0;
    const auto more = [&] { return dig < digits.size(); };

    std::vector<int> separatorPositions;
    if (thousandSeps) {
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        const int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
        // Each entry is a count of integer digits to the right of a comma. 1234567 with "#,##0"
        // has seven digits, so the entries are 3 and 6, used from the back.
        for (int position = 3; position < numDigits; position += 3) separatorPositions.push_back(position);
    }
    int separatorIndex = static_cast<int>(separatorPositions.size()) - 1;
    std::string out;
    const auto separator = [&] {
        // Has to run after a digit is written and before digPos is lowered: in 1234567 the leading
        // 1 is at digPos 7, which matches 6 + 1.
        if (thousandSeps && digPos > 1 && separatorIndex >= 0 &&
            digPos == separatorPositions[separatorIndex] + 1) {
            out += ',';
            --separatorIndex;
        }
    };

    // A separate negative section supplies its own sign: -5 with "0;(0)" gives "(5)". Only the
    // first section gets a minus added.
    if (number.Negative && section == 0) out += '-';
    bool decimalWritten = false;
    std::size_t i = section;
    while (i < format.size() && format[i] != ';') {
        const char ch = format[i++];
        // Surplus integer digits all go out at the first placeholder: 1234 with "0.00" writes 123
        // here and the 4 in the '0' case below. The '.' is included for patterns such as ".00",
        // which have no integer placeholder.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            while (adjust > 0) {
                out += more() ? digits[dig++] : '0';
                separator();
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char c = 0;
                if (adjust < 0) {
                    ++adjust;
                    c = digPos <= firstDigit ? '0' : 0;
                } else {
                    c = more() ? digits[dig++] : digPos > lastDigit ? '0' : 0;
                }
                if (c != 0) {
                    out += c;
                    separator();
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point appears only if a fraction digit will follow: 5 with "0.##" gives "5",
                // and 5.5 gives "5.5".
                if (lastDigit < 0 || (decimalPos < digitCount && more())) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (i < format.size() && format[i] != ch) out += format[i++];
                if (i < format.size()) ++i;
                break;
            case '\\':
                if (i < format.size()) out += format[i++];
                break;
            default:
                out += ch;
                break;
        }
    }
    return out;
}

// Whole part (grouped in threes when asked) and exactly `decimals` fraction digits.
std::string FormatFixed(const Number& number, int decimals, bool grouped) {
    // Digits past the requested decimals are cut, not rounded, so the caller rounds first.
    std::string out;
    if (number.Negative) out += '-';
    const std::string& d = number.Digits;
    std::size_t dig = 0;
    int digPos = number.Scale;
    if (digPos > 0) {
        for (int remaining = digPos; remaining > 0; --remaining) {
            out += dig < d.size() ? d[dig++] : '0';
            // A comma follows when the number of integer digits still to come is a multiple of
            // three, as after the 1 of 1234.
            if (grouped && remaining > 1 && (remaining - 1) % 3 == 0) out += ',';
        }
        digPos = 0;
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        // A negative Scale stands for zeros right after the point: 0.005 with three decimals has
        // Scale -2, so two zeros come before the 5.
        for (; digPos < 0 && decimals > 0; ++digPos, --decimals) out += '0';
        for (; decimals > 0; --decimals) out += dig < d.size() ? d[dig++] : '0';
    }
    return out;
}

std::string FormatGeneral(const Number& number, int maxDigits) {
    std::string out;
    if (number.Negative) out += '-';
    int digPos = number.Scale;
    bool scientific = false;
    // The lower limit keeps 0.0001 (Scale -3) in plain form and turns 0.00001 (Scale -4) into
    // 1E-05. Setting digPos to 1 leaves one digit before the point.
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    const std::string& d = number.Digits;
    std::size_t dig = 0;
    if (digPos > 0) {
        do {
            out += dig < d.size() ? d[dig++] : '0';
        } while (--digPos > 0);
    } else {
        out += '0';
    }
    if (dig < d.size() || digPos < 0) {
        out += '.';
        for (; digPos < 0; ++digPos) out += '0';
        while (dig < d.size()) out += d[dig++];
    }
    if (scientific) {
        const int exponent = number.Digits.empty() ? 0 : number.Scale - 1;
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    }
    return out;
}

// A standard format is one letter and at most two digits; anything else is a custom pattern.
bool ParseStandard(std::string_view format, char* letter, int* digits) {
    // An empty format means 'G'; -1 stands for "no digit count given", which differs from an
    // explicit 0 as in "N0".
    if (format.empty()) {
        *letter = 'G';
        *digits = -1;
        return true;
    }
    const char c = format[0];
    // "n2" yields 'N' and 2. "0.00" fails here for lack of a letter, and "N100" fails below for
    // its length, so both are treated as custom patterns.
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    if (format.size() > 3) return false;
    int value = -1;
    for (std::size_t i = 1; i < format.size(); ++i) {
        if (format[i] < '0' || format[i] > '9') return false;
        value = (value < 0 ? 0 : value * 10) + (format[i] - '0');
    }
    *letter = static_cast<char>(c & ~0x20);
    *digits = value;
    return true;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

std::string FormatFloating(double value, std::string_view format, int precision) {
    if (!std::isfinite(value)) return NonFinite(value);
    char letter = 0;
    int digits = -1;
    if (!ParseStandard(format, &letter, &digits)) return FormatCustom(FromDouble(value, precision), format);
    switch (letter) {
        case 'F':
        case 'N': {
            Number number = FromDouble(value, precision);
            if (digits < 0) digits = 2;
            // The second rounding works on digits already cut to the type's precision. The double
            // nearest to 2.675 lies slightly below it, but at 15 digits it is 2.675 again, so "F2"
            // gives 2.68.
            RoundNumber(number, number.Scale + digits);
            return FormatFixed(number, digits, letter == 'N');
        }
        case 'R': {
            // Round trip: the short form when it reads back the same, else two more digits.
            const int shortDigits = precision == FloatPrecision ? 7 : 15;
            // Nine significant digits are enough to tell any two floats apart, and 17 any two
            // doubles.
            const int longDigits = precision == FloatPrecision ? 9 : 17;
            const std::string text = FormatGeneral(FromDouble(value, shortDigits), shortDigits);
            bool same = false;
            // The text is read back in the type the value came from. A float 0.1 widened to double
            // is not equal to the double 0.1, so a comparison as double would reject the short
            // form.
            if (precision == FloatPrecision) {
                float back = 0;
                std::from_chars(text.data(), text.data() + text.size(), back);
                same = back == static_cast<float>(value);
            } else {
                double back = 0;
                std::from_chars(text.data(), text.data() + text.size(), back);
                same = back == value;
            }
            return same ? text : FormatGeneral(FromDouble(value, longDigits), longDigits);
        }
        default: {  // 'G', and the general form for the standard formats not supported here
            // "G0" behaves like "G". A count above the type's precision adds no digits but raises
            // the limit for exponent form: 1E+16 as a double prints in full with "G20".
            const int maxDigits = digits > 0 ? digits : precision;
            Number number = FromDouble(value, maxDigits < precision ? maxDigits : precision);
            return FormatGeneral(number, maxDigits);
        }
    }
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), which is one per code point
// in valid text.
int CodePoints(std::string_view text) {
    int count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// Shows only the last two decimal digits, so callers pass values from 0 to 99.
std::string TwoDigits(int value) {
    std::string out(2, '0');
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out;
}

// The width is a minimum: longer values are not cut.
std::string Padded(std::int64_t value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
    return text;
}

std::string Offset(TimeSpan offset, bool withColon) {
    std::string out = offset.Ticks() < 0 ? "-" : "+";
    const TimeSpan magnitude = offset.Duration();
    out += TwoDigits(static_cast<int>(magnitude.Ticks() / TimeSpan::TicksPerHour));
    if (withColon) out += ':';
    out += TwoDigits(magnitude.Minutes());
    return out;
}

// Indexed directly by the numeric value of DayOfWeek(), so the order has to match it, with Sunday
// as 0.
constexpr const char* DayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
constexpr const char* MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};

std::string FormatDateCustom(DateTime value, std::string_view format) {
    std::string out;
    const std::int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == ch) ++run;
        // The length of a run of one letter selects the form, such as "MM" against "MMMM". Quotes,
        // backslash and '%' are handled one character at a time, so those cases move `i`
        // themselves and skip the step at the end of the loop.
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
                out += n <= 2 ? Padded(value.Year() % 100, n) : Padded(value.Year(), n);
                break;
            case 'H':
                out += Padded(value.Hour(), n > 2 ? 2 : n);
                break;
            case 'h':
                // On the 12-hour clock both hour 0 and hour 12 are written as 12.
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
                // Extra digits are dropped, not rounded: a fraction of 9996000 ticks with "fff"
                // gives 999. Rounding up could need a carry into seconds that are already written.
                for (int k = width; k < 7; ++k) part /= 10;
                std::string digits = Padded(part, width);
                if (ch == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // With 'F' an all-zero fraction disappears, and the point written before it
                    // goes too: "ss.FFF" on a whole second leaves just the seconds.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't':
                out += value.Hour() < 12 ? (n == 1 ? "A" : "AM") : (n == 1 ? "P" : "PM");
                break;
            case 'K':
                // A value that is neither Utc nor Local gets no suffix.
                if (value.Kind() == DateTimeKind::Utc)
                    out += 'Z';
                else if (value.Kind() == DateTimeKind::Local)
                    out += Offset(LocalTimeZone::OffsetAtLocal(value), true);
                break;
            case 'z': {
                const TimeSpan offset = value.Kind() == DateTimeKind::Utc
                                            ? TimeSpan::Zero()
                                            : LocalTimeZone::OffsetAtLocal(value);
                // Three or more letters add the minutes, as in +02:00; one or two give only the
                // hours, padded to the run's length.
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
                std::size_t j = i + 1;
                while (j < format.size() && format[j] != ch) out += format[j++];
                i = j < format.size() ? j + 1 : j;
                continue;
            }
            case '\\':
                if (i + 1 < format.size()) out += format[i + 1];
                i += 2;
                continue;
            // Skipped without output. It lets a single specifier be used as a pattern: "d" alone
            // is the short date in Format, while "%d" is the day number.
            case '%':
                i += 1;
                continue;
            default:
                out.append(run, ch);
                break;
        }
        i += run;
    }
    return out;
}

}  // namespace

std::string Format(double value, std::string_view format) {
    return FormatFloating(value, format, DoublePrecision);
}

std::string Format(float value, std::string_view format) {
    return FormatFloating(static_cast<double>(value), format, FloatPrecision);
}

std::string Format(std::int64_t value, std::string_view format) {
    char letter = 0;
    int digits = -1;
    if (!ParseStandard(format, &letter, &digits)) return FormatCustom(FromInteger(value), format);
    Number number = FromInteger(value);
    switch (letter) {
        case 'N':
        case 'F':
            return FormatFixed(number, digits < 0 ? 2 : digits, letter == 'N');
        case 'D': {
            // The sign is held back so that the padding zeros land between it and the digits: -5
            // with "D3" gives "-005".
            std::string text = FormatFixed(Number{number.Digits, number.Scale, false}, 0, false);
            if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
            return number.Negative ? "-" + text : text;
        }
        default:
            // With a digit count the value is rounded and may switch to exponent form: 1234 with
            // "G2" gives 1.2E+03. Without one, all digits are written plainly.
            if (digits > 0) {
                RoundNumber(number, digits);
                return FormatGeneral(number, digits);
            }
            return FormatFixed(number, 0, false);
    }
}

std::string Format(std::int32_t value, std::string_view format) {
    return Format(static_cast<std::int64_t>(value), format);
}

std::string Format(TimeSpan value, std::string_view format) {
    const std::int64_t ticks = value.Ticks();
    std::string out = ticks < 0 ? "-" : "";
    // Unsigned, so that the lowest tick count also has a magnitude.
    const std::uint64_t magnitude =
        ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    const std::uint64_t days = magnitude / TimeSpan::TicksPerDay;
    const std::uint64_t rest = magnitude % TimeSpan::TicksPerDay;
    const int hours = static_cast<int>(rest / TimeSpan::TicksPerHour);
    const int minutes = static_cast<int>(rest / TimeSpan::TicksPerMinute % 60);
    const int seconds = static_cast<int>(rest / TimeSpan::TicksPerSecond % 60);
    const std::int64_t fraction = static_cast<std::int64_t>(rest % TimeSpan::TicksPerSecond);
    if (format == "g") {
        if (days > 0) out += std::to_string(days) + ":";
        out += std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
        if (fraction != 0) {
            // The fraction is not zero here, so the loop below stops at a digit before the string
            // runs empty.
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
    // Every format other than "g" and "G" ends here. One day and two hours give "1.02:00:00",
    // against "1:2:00:00" for "g".
    if (days > 0) out += std::to_string(days) + ".";
    out += TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
    if (fraction != 0) out += "." + Padded(fraction, 7);
    return out;
}

std::string Format(DateTime value, std::string_view format) {
    // Unlike the number formats, case matters here: 'd' and 'D' differ. A single character with no
    // case below is used as a pattern, so "M" writes the month number.
    if (format.size() <= 1) {
        switch (format.empty() ? 'G' : format[0]) {
            case 'o':
            case 'O':
                return FormatDateCustom(value, "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK");
            case 's':
                return FormatDateCustom(value, "yyyy'-'MM'-'dd'T'HH':'mm':'ss");
            case 'u':
                // The quoted Z is plain text and does not depend on the value's Kind, whereas the
                // K in the 'o' pattern does.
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

std::string FormatArgument::ToString(std::string_view format) const {
    struct Visitor {
        std::string_view format;
        // Strings and booleans ignore the format; the other types pass it on to their Format
        // overload.
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(bool value) const { return value ? "True" : "False"; }
        std::string operator()(std::int64_t value) const { return Format(value, format); }
        std::string operator()(float value) const { return Format(value, format); }
        std::string operator()(double value) const { return Format(value, format); }
        std::string operator()(TimeSpan value) const { return Format(value, format); }
        std::string operator()(DateTime value) const { return Format(value, format); }
    };
    return std::visit(Visitor{format}, _value);
}

namespace {

// One pass over a composite format. With `out`, writes the result (faulty parts copied as they stand);
// returns the first fault, if any.
std::optional<std::string> Compose(std::string_view format, std::span<const FormatArgument> arguments,
                                   std::size_t argumentCount, std::string* out) {
    // Positions in the messages are byte offsets into the format. The argument count is a separate
    // parameter so that a check can run without any arguments.
    std::optional<std::string> fault;
    const auto fail = [&](std::string text) {
        if (!fault) fault = std::move(text);
    };
    const std::size_t length = format.size();
    std::size_t pos = 0;
    while (pos < length) {
        const char ch = format[pos];
        if (ch == '}') {
            if (pos + 1 < length && format[pos + 1] == '}')
                ++pos;
            else
                fail("a '}' at position " + std::to_string(pos) + " closes no placeholder");
            if (out) *out += '}';
            ++pos;
            continue;
        }
        if (ch != '{') {
            if (out) *out += ch;
            ++pos;
            continue;
        }
        if (pos + 1 < length && format[pos + 1] == '{') {
            if (out) *out += '{';
            pos += 2;
            continue;
        }
        // A placeholder: {index[,width][:format]}
        const std::size_t start = pos;
        // Gives up on the placeholder: copies it unchanged up to the next '}', or to the end if
        // there is none, and resumes after it. The caller must `continue` at once, because `pos`
        // has moved.
        const auto bad = [&](const std::string& why) {
            fail("placeholder at position " + std::to_string(start) + ": " + why);
            std::size_t end = format.find('}', start + 1);
            end = end == std::string_view::npos ? length : end + 1;
            if (out) out->append(format.substr(start, end - start));
            pos = end;
        };
        ++pos;
        if (pos == length || format[pos] < '0' || format[pos] > '9') {
            bad("no argument index");
            continue;
        }
        std::size_t index = 0;
        // Stops once the index reaches a million, so it cannot overflow. Any digits left over then
        // fail the check for the closing '}'. The width is read the same way.
        while (pos < length && format[pos] >= '0' && format[pos] <= '9' && index < 1'000'000)
            index = index * 10 + static_cast<std::size_t>(format[pos++] - '0');
        while (pos < length && format[pos] == ' ') ++pos;
        bool leftAlign = false;
        int width = 0;
        if (pos < length && format[pos] == ',') {
            ++pos;
            while (pos < length && format[pos] == ' ') ++pos;
            if (pos < length && format[pos] == '-') {
                leftAlign = true;
                ++pos;
            }
            if (pos == length || format[pos] < '0' || format[pos] > '9') {
                bad("no width after ','");
                continue;
            }
            while (pos < length && format[pos] >= '0' && format[pos] <= '9' && width < 1'000'000)
                width = width * 10 + (format[pos++] - '0');
            while (pos < length && format[pos] == ' ') ++pos;
        }
        std::string itemFormat;
        bool broken = false;
        if (pos < length && format[pos] == ':') {
            ++pos;
            for (;;) {
                if (pos == length) {
                    broken = true;
                    break;
                }
                const char c = format[pos++];
                if (c == '{') {
                    if (pos < length && format[pos] == '{')
                        ++pos;
                    else {
                        broken = true;
                        break;
                    }
                } else if (c == '}') {
                    // Doubled braces stand for one brace inside the item format, and pairs are
                    // taken from the left: "{0:N2}}}" yields the format "N2}" and not "N2"
                    // followed by a literal brace.
                    if (pos < length && format[pos] == '}')
                        ++pos;
                    else {
                        // Steps back onto the closing brace, so the check after this block works
                        // the same with and without an item format.
                        --pos;
                        break;
                    }
                }
                itemFormat += c;
            }
        }
        if (broken || pos == length || format[pos] != '}') {
            bad("not closed by '}'");
            continue;
        }
        ++pos;
        // The placeholder is well formed, so exactly its own text is copied. A search for the next
        // '}' as in `bad` could stop early at a "}}" inside the item format.
        if (index >= argumentCount) {
            fail("placeholder at position " + std::to_string(start) + ": argument " + std::to_string(index) +
                 " missing (" + std::to_string(argumentCount) + " given)");
            if (out) out->append(format.substr(start, pos - start));
            continue;
        }
        if (out) {
            const std::string text = arguments[index].ToString(itemFormat);
            // The width counts code points, so accented letters do not upset columns. Text longer
            // than the width is kept whole.
            const int padding = width - CodePoints(text);
            if (padding > 0 && !leftAlign) out->append(padding, ' ');
            *out += text;
            if (padding > 0 && leftAlign) out->append(padding, ' ');
        }
    }
    return fault;
}

}  // namespace

std::string FormatComposite(std::string_view format, std::span<const FormatArgument> arguments) {
    std::string out;
    out.reserve(format.size() + 16);
    // The returned fault is dropped on purpose of this interface: faulty placeholders simply stay
    // visible in the result. CompositeFormatError reports the message.
    Compose(format, arguments, arguments.size(), &out);
    return out;
}

std::optional<std::string> CompositeFormatError(std::string_view format, std::size_t argumentCount) {
    // The empty span is never indexed, because arguments are read only when there is an output
    // string.
    return Compose(format, {}, argumentCount, nullptr);
}

}  // namespace Denovra::Utility
