/*
 * Turns a text with numbered placeholders into finished text, or reports its first fault, through
 * one shared scanner. Compose walks the format once: FormatComposite gives it a target string and
 * drops the verdict, while CheckCompositeFormat gives it no target and keeps the verdict, so both
 * agree on what is well formed. An accepted placeholder goes through FormatArgument::ToString,
 * which picks the Format overload for the stored type, and the result is then padded to the width.
 */
#include "framework/utility/format.h"

// Composite formats: placeholders filled with formatted arguments.
namespace Denovra::Utility {

namespace {

int CodePoints(std::string_view text) {
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so "é" counts as one although it takes
    // two bytes, and padding follows code points instead of bytes.
    int count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

std::string FormatArgument::ToString(std::string_view format) const {
    // std::visit compiles only while there is an overload for each alternative of _value. Texts
    // and booleans ignore the format; the width still applies to them in Compose.
    struct Visitor {
        std::string_view format;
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
// fails with the first fault, if any.
Base::Result<void> Compose(std::string_view format, std::span<const FormatArgument> arguments,
                           std::size_t argumentCount, std::string* out) {
    std::optional<std::string> fault;
    const auto fail = [&](std::string text) {
        // Keeps the first fault and lets the scan go on, because the rest of the text must still
        // reach the output.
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
        const auto bad = [&](const std::string& why) {
            fail("placeholder at position " + std::to_string(start) + ": " + why);
            // Searches from just after the opening brace, wherever pos has got to, so the parts
            // already parsed are copied too: "{x} a" copies "{x}" and resumes at " a". Without a
            // '}' the whole rest is copied.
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
        // The limit keeps the number from overflowing. Of "12345678" it reads 1234567 and stops;
        // the leftover '8' then fails the test for the closing brace.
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
            // Doubled braces inside the item format stand for one literal brace. A single '{' or
            // the end of the text makes the placeholder broken.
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
                    if (pos < length && format[pos] == '}')
                        ++pos;
                    else {
                        // Steps back onto the closing brace, since the check after the loop
                        // expects to find it at pos, with or without an item format.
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
        // Compares with argumentCount, not the span's size, because the checking call passes an
        // empty span. pos is already behind the '}', so just this placeholder is copied.
        if (index >= argumentCount) {
            fail("placeholder at position " + std::to_string(start) + ": argument " + std::to_string(index) +
                 " missing (" + std::to_string(argumentCount) + " given)");
            if (out) out->append(format.substr(start, pos - start));
            continue;
        }
        if (out) {
            const std::string text = arguments[index].ToString(itemFormat);
            // Width is a minimum: "abc" in width 5 gets two spaces, while a longer text gives a
            // negative padding and is kept whole.
            const int padding = width - CodePoints(text);
            if (padding > 0 && !leftAlign) out->append(padding, ' ');
            *out += text;
            if (padding > 0 && leftAlign) out->append(padding, ' ');
        }
    }
    if (fault) return Base::Fail(std::move(*fault));
    return Base::Success();
}

}  // namespace

std::string FormatComposite(std::string_view format, std::span<const FormatArgument> arguments) {
    std::string out;
    out.reserve(format.size() + 16);
    (void)Compose(format, arguments, arguments.size(), &out);  // faulty parts are shown as they stand
    return out;
}

Base::Result<void> CheckCompositeFormat(std::string_view format, std::size_t argumentCount) {
    // The empty span is never indexed, as Compose reads arguments only when it has an output.
    return Compose(format, {}, argumentCount, nullptr);
}

}  // namespace Denovra::Utility
