/*
 * Converts between UTF-8 and UTF-16 little-endian, and checks or repairs UTF-8. Whatever the
 * direction, text passes through single code points: NextCodePoint decodes UTF-8 and AppendUtf8
 * encodes it, while both converters copy runs of ASCII directly. Malformed input does not stop a
 * conversion; U+FFFD takes its place. The overloads that return a value call those that fill a
 * caller's buffer.
 */
#include "framework/utility/utf16.h"

namespace Denovra::Utility {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Decodes one code point at `at`, moving past it; a malformed sequence gives U+FFFD and moves one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    // The smallest value that needs this length. Anything lower is an overlong form and is
    // refused: C0 80 would decode to 0, below 0x80.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++at;
        return Replacement;
    }
    // Must come before the loop, which reads length - 1 bytes after the lead without testing the
    // end.
    if (at + length > text.size()) {
        ++at;
        return Replacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) {
            // Only the lead is skipped, so a good character after a broken sequence survives: E2
            // 82 41 gives U+FFFD for E2, another for the stray 82, and then A.
            ++at;
            return Replacement;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++at;
        return Replacement;
    }
    at += length;
    return value;
}

void PushUnit(std::vector<std::uint8_t>& out, char32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

// The length of the run of ASCII bytes at the start of text (most texts of the wire are ASCII whole).
std::size_t AsciiRun(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && static_cast<unsigned char>(text[n]) < 0x80) ++n;
    return n;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    // Surrogates and values past the last code point have no UTF-8 form, so replacing them here
    // keeps the output well formed for any argument.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = Replacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view text) {
    std::vector<std::uint8_t> out;
    Utf8ToUtf16Le(text, out);
    return out;
}

void Utf8ToUtf16Le(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    // Enough for any input: a UTF-8 byte, good or malformed, never yields more than one two-byte
    // unit.
    out.reserve(text.size() * 2);
    for (std::size_t at = 0; at < text.size();) {
        // A run of ASCII bytes: each is one unit, its high byte zero.
        if (const std::size_t run = AsciiRun(text.substr(at)); run > 0) {
            const std::size_t first = out.size();
            out.resize(first + 2 * run);
            std::uint8_t* units = out.data() + first;
            for (std::size_t i = 0; i < run; ++i) {
                units[2 * i] = static_cast<std::uint8_t>(text[at + i]);
                units[2 * i + 1] = 0;
            }
            at += run;
            // NextCodePoint reads its first byte without a test, so it must not be called at the
            // end.
            if (at == text.size()) break;
        }
        const char32_t c = NextCodePoint(text, at);
        if (c >= 0x10000) {
            // The 20 bits above 0x10000 are split in two: U+1F600 leaves 0xF600, whose upper ten
            // bits give D83D and lower ten DE00.
            PushUnit(out, 0xD800 + ((c - 0x10000) >> 10));
            PushUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            PushUnit(out, c);
        }
    }
}

std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    Utf16LeToUtf8(bytes, out);
    return out;
}

void Utf16LeToUtf8(std::span<const std::uint8_t> bytes, std::string& out) {
    out.clear();
    out.reserve(bytes.size() / 2);
    const std::size_t units = bytes.size() / 2;
    const auto unit = [&](std::size_t i) {
        return static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    };
    for (std::size_t i = 0; i < units; ++i) {
        // A run of ASCII units: each is one byte.
        std::size_t run = 0;
        while (i + run < units && bytes[2 * (i + run) + 1] == 0 && bytes[2 * (i + run)] < 0x80) ++run;
        if (run > 0) {
            const std::size_t first = out.size();
            out.resize(first + run);
            char* text = out.data() + first;
            for (std::size_t k = 0; k < run; ++k) text[k] = static_cast<char>(bytes[2 * (i + k)]);
            i += run;
            // A run that reaches the last unit leaves nothing to decode, and unit(i) would read
            // past it.
            if (i == units) break;
        }
        const char32_t u = unit(i);
        // A high surrogate counts only with a low one right after it; the pair is consumed
        // together, hence the extra step of i.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, u);  // a lone surrogate turns into U+FFFD there
        }
    }
    if (bytes.size() % 2 != 0) AppendUtf8(out, Replacement);
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        // The decoder returns U+FFFD both for an error and for a genuine U+FFFD in the text. The
        // genuine one is EF BF BD and moves three bytes, whereas an error moves one.
        if (NextCodePoint(text, at) == Replacement &&
            !(at - start == 3 && text.substr(start, 3) == "\xEF\xBF\xBD"))
            return false;
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Well-formed sequences come back byte for byte, as the decoder accepts only the shortest
    // form, which is the one AppendUtf8 writes.
    for (std::size_t at = 0; at < text.size();) AppendUtf8(out, NextCodePoint(text, at));
    return out;
}

}  // namespace Denovra::Utility
