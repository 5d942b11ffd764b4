/*
 * Writes numbers as text by first reducing them to decimal digits and a scale, then laying those
 * digits out, so later steps do no floating-point arithmetic. FromDouble and FromInteger build the
 * Number, ParseStandard decides between a standard letter and a custom pattern, and FormatFixed,
 * FormatGeneral or FormatCustom writes the result. RoundNumber is the shared rounding step and
 * must run before FormatFixed, which simply cuts surplus digits. Values that are not finite are
 * answered before a Number is built.
 */
#include "framework/utility/format.h"

#include <charconv>
#include <cmath>
#include <vector>

// Numbers: the digits of a value, then the custom or standard format over them.
namespace Denovra::Utility {

namespace {

constexpr int FloatPrecision = 7;
constexpr int DoublePrecision = 15;

// A number as its significant decimal digits (no trailing zeros; none for zero) and a scale:
// value = 0.d1d2d3... x 10^Scale.
struct Number {
    // Holds the characters '0' to '9', most significant first; an empty string is how the rest of
    // the code recognises zero.
    std::string Digits;
    // Place of the decimal point relative to the first digit: 123.45 is "12345" with scale 3, and
    // 0.00123 is "123" with scale -2.
    int Scale = 0;
    bool Negative = false;
};

// Halves away from zero on the decimal digits; a number that rounds to zero loses its sign.
void RoundNumber(Number& number, int position) {
    // position is the number of leading digits to keep. It may be negative, when the value lies
    // wholly below the last kept place; i then stays 0, no digit rounds up, and the number becomes
    // zero.
    std::string& d = number.Digits;
    int i = 0;
    while (i < position && i < static_cast<int>(d.size())) ++i;
    if (i == position && i < static_cast<int>(d.size()) && d[i] >= '5') {
        while (i > 0 && d[i - 1] == '9') --i;
        if (i > 0) {
            ++d[i - 1];
        } else {
            // The carry ran past the first digit: 9.99 kept to two digits goes from "999" with
            // scale 1 to "1" with scale 2, which is 10. The same path takes 0.6 at position 0 to
            // 1.
            ++number.Scale;
            d[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && d[i - 1] == '0') --i;
    }
    // Both branches leave i just behind a nonzero digit or at 0, so the digits keep no trailing
    // zeros, which more() in FormatCustom and the fraction test in FormatGeneral rely on.
    d.resize(i);
    if (i == 0) {
        number.Scale = 0;
        number.Negative = false;
    }
}

Number FromDouble(double value, int precision) {
    Number number;
    // Negative zero also compares equal to 0, so it leaves here without a sign.
    if (value == 0) return number;
    number.Negative = value < 0;
    // Far more digits than either precision, so the cut below sees the exact binary value's digits.
    char buffer[128];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 60);
    const std::string_view text(buffer, result.ptr - buffer);
    // The text has the form "d.ddde+XX": one digit, a point, the fraction, then the exponent. The
    // point is left out of Digits.
    const std::size_t e = text.find('e');
    number.Digits.push_back(text[0]);
    number.Digits.append(text.substr(2, e - 2));
    int exponent = 0;
    // std::from_chars takes a minus sign but no plus sign, so a '+' is stepped over.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // Scientific notation has one digit before the point and Number has none, hence the extra one:
    // 1234.5 is 1.2345e+03 and gets scale 4.
    number.Scale = exponent + 1;
    // This first cut hides binary noise. The double nearest 2.675 lies slightly below it, but at
    // 15 digits it becomes "2675", so "F2" then rounds the 5 up and gives 2.68.
    RoundNumber(number, precision);
    return number;
}

Number FromInteger(std::int64_t value) {
    Number number;
    number.Negative = value < 0;
    // Negating as unsigned also works for the lowest 64-bit value, whose magnitude does not fit in
    // a signed integer.
    std::uint64_t magnitude =
        number.Negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    number.Digits.assign(buffer, result.ptr);
    // Must be taken before the trailing zeros go: 1200 becomes "12" with scale 4.
    number.Scale = static_cast<int>(number.Digits.size());
    while (!number.Digits.empty() && number.Digits.back() == '0') number.Digits.pop_back();
    // For 0 the single digit was stripped, so the scale of 1 is reset along with it.
    if (number.Digits.empty()) number = Number();
    return number;
}

// Start of the given section (0 positive, 1 negative, 2 zero) of a format; 0 when it has no such section.
std::size_t FindSection(std::string_view format, int section) {
    // Quoted and escaped characters are skipped below, so a ';' inside them separates nothing.
    if (section == 0) return 0;
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i++];
        switch (ch) {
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
                // An empty section counts as missing. In "0;;none" a negative value therefore uses
                // the positive section, and FormatCustom adds the minus sign itself.
                if (i < format.size() && format[i] != ';') return i;
                return 0;
            default:
                break;
        }
    }
    return 0;
}

// The UTF-8 bytes of the per mille sign. The measuring pass matches all three together; the
// writing pass copies them one by one as literals.
constexpr std::string_view PerMille = "\xE2\x80\xB0";

std::string FormatCustom(Number number, std::string_view format) {
    // Works in two passes over the chosen section: the first counts placeholders and scaling and
    // rounds the number, the second writes. number is a private copy, so scaling it does not reach
    // the caller.
    std::size_t section = FindSection(format, number.Digits.empty() ? 2 : number.Negative ? 1 : 0);
    int digitCount = 0, decimalPos = -1, firstDigit = 0, lastDigit = 0;
    bool thousandSeps = false;
    // Runs at most twice. A second turn happens only when rounding left no digits and zero has
    // another section; the digits are then empty, which leads straight to the break.
    for (;;) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        thousandSeps = false;
        int scaleAdjust = 0, thousandPos = -1, thousandCount = 0;
        std::size_t i = section;
        while (i < format.size() && format[i] != ';') {
            if (format.substr(i, PerMille.size()) == PerMille) scaleAdjust += 3;
            const char ch = format[i++];
            switch (ch) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    // firstDigit is the index of the first '0' placeholder and lastDigit the count
                    // up to and including the last one; the large start value means none was seen.
                    if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma matters only after a digit placeholder and before the point.
                    // Adjacent commas are counted together; a comma at a second place turns
                    // grouping on.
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
            // Commas directly before the point scale instead of group: 1500 with "0," drops from
            // scale 4 to 1 and rounds to "2". "#,##0," does both, so 1234567 gives "1,235".
            if (thousandPos == decimalPos)
                scaleAdjust -= thousandCount * 3;  // "0," divides by a thousand
            else
                thousandSeps = true;
        }
        if (!number.Digits.empty()) {
            number.Scale += scaleAdjust;
            // Scaling comes first so that rounding falls on the digits shown: 0.125 with "0%" gets
            // scale 2, keeps two digits and prints "13%".
            RoundNumber(number, number.Scale + digitCount - decimalPos);
            if (number.Digits.empty()) {
                const std::size_t zeroSection = FindSection(format, 2);
                // With "+0;-0", -0.3 starts in the negative section, rounds to nothing, and is
                // measured again with the positive one, giving "+0".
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

    // Both turn from placeholder indexes into places relative to the point. For "0.00#" they
    // become 1 and -2: one whole digit and two fraction digits are required.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = number.Scale > firstDigit ? number.Scale : firstDigit;
    int adjust = number.Scale - decimalPos;
    const std::string& digits = number.Digits;
    std::size_t dig = 0;
    const auto more = [&] { return dig < digits.size(); };

    std::vector<int> separatorPositions;
    if (thousandSeps) {
        // Places are counted leftwards from the point. For 1234567 with "#,##0" the list is 3 and
        // 6, and separator() uses it from the back, adding a comma after the digits at places 7
        // and 4.
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        const int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
        for (int position = 3; position < numDigits; position += 3) separatorPositions.push_back(position);
    }
    int separatorIndex = static_cast<int>(separatorPositions.size()) - 1;
    std::string out;
    const auto separator = [&] {
        if (thousandSeps && digPos > 1 && separatorIndex >= 0 &&
            digPos == separatorPositions[separatorIndex] + 1) {
            out += ',';
            --separatorIndex;
        }
    };

    // A negative section supplies its own sign, so -5 with "0;(0)" prints "(5)" and not "-(5)".
    if (number.Negative && section == 0) out += '-';
    bool decimalWritten = false;
    std::size_t i = section;
    while (i < format.size() && format[i] != ';') {
        const char ch = format[i++];
        // Whole digits that have no placeholder are written before the first placeholder or point:
        // 1234 with "0" writes 123 here and leaves 4 for the '0'. Literals in front stay in front.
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
                    // Once the digits run out, zeros fill only the required places: 1.5 gives
                    // "1.50" with "0.00" but "1.5" with "0.##".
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
                // The point appears only if a fraction digit will follow, so 5 with "0.##" prints
                // "5".
                if (lastDigit < 0 || (decimalPos < digitCount && more())) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            // Prints nothing, as its effect on scale or grouping was settled in the measuring
            // pass.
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
    // Expects a number already rounded to `decimals` places; integers need no rounding as they
    // have no fraction.
    std::string out;
    if (number.Negative) out += '-';
    const std::string& d = number.Digits;
    std::size_t dig = 0;
    int digPos = number.Scale;
    if (digPos > 0) {
        for (int remaining = digPos; remaining > 0; --remaining) {
            out += dig < d.size() ? d[dig++] : '0';
            // A comma follows when the whole digits still to come are a nonzero multiple of three:
            // in 1234567, after the 1 and after the 4.
            if (grouped && remaining > 1 && (remaining - 1) % 3 == 0) out += ',';
        }
        digPos = 0;
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        // Fills the gap between the point and the first digit: 0.05 is "5" with scale -1, so one
        // zero goes before the 5.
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
    // 0.0001 has scale -3 and stays plain; 0.00001 has scale -4 and becomes "1E-05". At the upper
    // end, a whole part longer than maxDigits switches over.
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
    if (format.empty()) {
        *letter = 'G';
        *digits = -1;
        return true;
    }
    const char c = format[0];
    // A pattern such as "0.00" starts with no letter and so is custom. digits stays -1 when no
    // precision is given, which callers tell apart from an explicit 0.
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
            // Counts from the first significant digit, so adding the scale turns a number of
            // decimals into a number of digits to keep.
            RoundNumber(number, number.Scale + digits);
            return FormatFixed(number, digits, letter == 'N');
        }
        case 'R': {
            // Round trip: the short form when it reads back the same, else two more digits.
            const int shortDigits = precision == FloatPrecision ? 7 : 15;
            const int longDigits = precision == FloatPrecision ? 9 : 17;
            // For the double sum of 0.1 and 0.2, 15 digits give "0.3", which reads back as another
            // value, so the 17-digit form "0.30000000000000004" is returned.
            const std::string text = FormatGeneral(FromDouble(value, shortDigits), shortDigits);
            bool same = false;
            if (precision == FloatPrecision) {
                // A float must be read back as a float: "0.1" read as a double differs from the
                // widened 0.1f.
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
            // A precision of 0 counts as none. One above the type's limit adds no digits, but it
            // moves the point where scientific notation starts.
            const int maxDigits = digits > 0 ? digits : precision;
            Number number = FromDouble(value, maxDigits < precision ? maxDigits : precision);
            return FormatGeneral(number, maxDigits);
        }
    }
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
            // Padding counts digits without the sign, so the sign is left off here and put back
            // last: -5 with "D3" gives "-005".
            std::string text = FormatFixed(Number{number.Digits, number.Scale, false}, 0, false);
            if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
            return number.Negative ? "-" + text : text;
        }
        default:
            // With a precision, an integer can turn scientific: 12345 with "G3" is cut to "123"
            // with scale 5 and prints "1.23E+04". Without one, all digits are printed.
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

}  // namespace Denovra::Utility
