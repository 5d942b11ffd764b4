/*
 * Cuts a byte buffer into lines, key=value pairs and tab-separated records by moving one read
 * position, mOffset, forward. ReadDictionary and both record readers take their text from
 * ReadLine, so line ends and the two-character \n are dealt with before any field is split.
 * ReadTSV empties the static list mTemp and hands over to the quoted or the plain reader, which
 * fills it and returns its address. A caller therefore has to copy the fields it wants to keep
 * before the next ReadTSV call on any reader.
 */
#include "framework/localization/byte_reader.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "engine/runtime/log.h"

namespace Denovra::Localization {

std::vector<std::string> ByteReader::mTemp;

namespace {

// Left to right, matches not overlapping.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // The text searched for must not be empty, because an empty match would not move the position
    // forward.
    std::size_t at = text.find(from);
    if (at == std::string::npos) return text;
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (; at != std::string::npos; at = text.find(from, copied)) {
        result.append(text, copied, at - copied).append(to);
        copied = at + from.size();
    }
    return result.append(text, copied);
}

// White space that trimming removes: ASCII white space plus the Unicode space characters.
std::size_t WhiteSpaceLengthAt(std::string_view text, std::size_t at) {
    // The caller keeps at below text.size(). The Unicode spaces take two or three bytes in UTF-8,
    // so the length is returned to let the caller step over a whole character.
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == ' ' || (byte >= '\t' && byte <= '\r')) return 1;
    static constexpr std::array<std::string_view, 19> unicodeSpaces = {
        "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
        "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};
    for (const auto space : unicodeSpaces)
        if (text.substr(at).starts_with(space)) return space.size();
    return 0;
}

// A multi-byte space is recognised from its first byte, so starts one, two and three bytes before
// the end are tried, and the space found must reach exactly to the end. For "a" followed by C2 A0,
// length 1 sees A0 alone and fails, then length 2 matches.
std::size_t TrailingWhiteSpaceLength(std::string_view text) {
    for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length)
        if (WhiteSpaceLengthAt(text, text.size() - length) == length) return length;
    return 0;
}

std::string Trim(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = WhiteSpaceLengthAt(text, 0);
        if (length == 0) break;
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        const std::size_t length = TrailingWhiteSpaceLength(text);
        if (length == 0) break;
        text.remove_suffix(length);
    }
    return std::string(text);
}

std::string WithSingleQuotes(std::string_view field) {
    return ReplaceAll(std::string(field), "\"\"", "\"");
}

}  // namespace

std::optional<ByteReader> ByteReader::Open(const std::filesystem::path& path) {
    std::error_code error;
    // On some platforms a directory opens like a file, so it is turned away first. The error_code
    // overload does not throw for a missing path, which then fails at the open below.
    if (std::filesystem::is_directory(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) return std::nullopt;
    return ByteReader(std::move(bytes));
}

// A negative start counts as 0 without shortening count. With 10 bytes, start 8 and count 5, from
// is 8 and length is cut to 2.
std::string ByteReader::ReadLine(std::span<const std::uint8_t> buffer, int start, int count) {
    const std::size_t from =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(start, 0)), buffer.size());
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), buffer.size() - from);
    return std::string(reinterpret_cast<const char*>(buffer.data() + from), length);
}

std::optional<std::string> ByteReader::ReadLine(bool skipEmptyLines) {
    const std::size_t max = mBuffer.size();
    // This also swallows the line feed left over when the previous line ended at the carriage
    // return of "\r\n".
    if (skipEmptyLines)
        while (mOffset < max && mBuffer[mOffset] < 32) ++mOffset;
    if (mOffset >= max) {
        mOffset = max;
        return std::nullopt;
    }
    std::size_t end = mOffset;
    while (end < max && mBuffer[end] != '\n' && mBuffer[end] != '\r') ++end;
    std::string line(reinterpret_cast<const char*>(mBuffer.data() + mOffset), end - mOffset);
    // Steps over the line end; the last line may have none, so the position is held at the buffer
    // size.
    mOffset = std::min(end + 1, max);
    return ReplaceAll(std::move(line), "\\n", "\n");
}

std::unordered_map<std::string, std::string> ByteReader::ReadDictionary() {
    std::unordered_map<std::string, std::string> dictionary;
    while (canRead()) {
        const auto line = ReadLine();
        if (!line) break;
        if (line->starts_with("//")) continue;
        const std::size_t equals = line->find('=');
        // The first '=' splits the line, so "a=b=c" gives the key "a" and the value "b=c". A key
        // with nothing after its '=' gets no entry at all.
        if (equals == std::string::npos || equals == 0 || equals + 1 == line->size()) continue;
        dictionary[Trim(std::string_view(*line).substr(0, equals))] =
            Trim(std::string_view(*line).substr(equals + 1));
    }
    return dictionary;
}

std::vector<std::string>* ByteReader::ReadTSV(int len) {
    mTemp.clear();
    return len > 0 ? ReadPlainRecord(static_cast<std::size_t>(len)) : ReadQuotedRecord();
}

// fieldStart marks where the current field begins, after its opening quote if it has one. For a,
// tab, "x""y", tab, b: the first tab stores a, the quote moves fieldStart to x, the doubled quote
// is stepped over, the closing quote stores x"y, and b is stored after the loop.
std::vector<std::string>* ByteReader::ReadQuotedRecord() {
    auto first = ReadLine(true);
    if (!first) return nullptr;
    std::string line = std::move(*first);
    bool insideQuotes = false;
    std::size_t fieldStart = 0;
    for (;;) {
        const std::size_t size = line.size();
        for (std::size_t i = fieldStart; i < size; ++i) {
            const char ch = line[i];
            if (ch == '\t') {
                if (!insideQuotes) {
                    mTemp.push_back(line.substr(fieldStart, i - fieldStart));
                    fieldStart = i + 1;
                }
            } else if (ch == '"') {
                if (!insideQuotes) {
                    fieldStart = i + 1;
                    insideQuotes = true;
                } else if (i + 1 >= size) {
                    mTemp.push_back(
                        WithSingleQuotes(std::string_view(line).substr(fieldStart, i - fieldStart)));
                    return &mTemp;
                } else if (line[i + 1] == '"') {
                    ++i;  // an escaped quote
                } else {
                    mTemp.push_back(
                        WithSingleQuotes(std::string_view(line).substr(fieldStart, i - fieldStart)));
                    insideQuotes = false;
                    // The tab after a closing quote belongs to the field just stored; left to the
                    // loop, it would add an empty field.
                    if (line[i + 1] == '\t') {
                        ++i;
                        fieldStart = i + 1;
                    }
                }
            }
        }
        if (fieldStart < line.size()) {
            if (insideQuotes) {
                // Empty lines and leading tabs are part of a quoted text, so nothing is skipped
                // here, and the line end that ReadLine removed is put back as a line feed.
                const auto next = ReadLine(false);
                if (!next) return nullptr;
                line += '\n';
                line += *next;
                continue;  // scan the quoted field again from its start
            }
            mTemp.push_back(line.substr(fieldStart));
        }
        return &mTemp;
    }
}

// Each line adds at least one field, so once the total passes len it can't come back to it. With
// len 3, the line a, tab, b followed by the line c makes one record.
std::vector<std::string>* ByteReader::ReadPlainRecord(std::size_t len) {
    while (canRead()) {
        const auto line = ReadLine(true);
        if (!line) return nullptr;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line->find('\t', start);
            mTemp.push_back(line->substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        if (mTemp.size() > len) Engine::Log::Error("mTemp.size > len");
        if (mTemp.size() == len) return &mTemp;
    }
    return nullptr;
}

}  // namespace Denovra::Localization
