/*
 * Loads one tab-separated language file in two stages, so that a faulty file changes nothing in
 * the config. TableReader::Read checks the encoding, normalises the line ends, then takes the
 * header and each record from ByteReader and gathers them in its own _columns and _records.
 * MergeInto moves the gathered texts into the config and is reached after Read has succeeded. A
 * LineCounter follows the reader's position so that a failure can name the line where the record
 * began.
 */
#include "framework/localization/language_table.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "framework/localization/byte_reader.h"

namespace Denovra::Localization {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Quoted(std::string_view text) {
    return std::string(1, '"').append(text).append(1, '"');
}

// The offset of the first byte that is not part of well-formed UTF-8, or none.
std::optional<std::size_t> FirstInvalidUtf8(const Bytes& bytes) {
    // The lead byte fixes the length of the sequence and narrows the range of its second byte,
    // which rules out overlong forms, surrogates and values above U+10FFFF. For E0 80 80 the low
    // bound is A0, so 80 fails and the offset of E0 is returned.
    for (std::size_t at = 0; at < bytes.size();) {
        const std::uint8_t lead = bytes[at];
        std::size_t length = 0;
        std::uint8_t low = 0x80, high = 0xBF;  // the allowed range of the second byte
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return at;
        }
        // A sequence cut off by the end of the data is reported at its lead byte, before any byte
        // past the end is read.
        if (at + length > bytes.size()) return at;
        for (std::size_t i = 1; i < length; ++i) {
            const std::uint8_t byte = bytes[at + i];
            if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return at;
        }
        at += length;
    }
    return std::nullopt;
}

// Drops a leading byte order mark and the carriage return of every "\r\n", so that a quoted text spanning
// lines gets one line feed per line break whichever way the file was saved.
Bytes Normalised(Bytes bytes) {
    // The size test comes first because the file may hold fewer than three bytes. A carriage
    // return without a line feed after it is kept, and ByteReader still ends a line there.
    std::size_t from = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    Bytes result;
    result.reserve(bytes.size() - from);
    for (; from < bytes.size(); ++from)
        if (!(bytes[from] == '\r' && from + 1 < bytes.size() && bytes[from + 1] == '\n'))
            result.push_back(bytes[from]);
    return result;
}

// Line numbers (from 1) of byte offsets, asked in increasing order.
class LineCounter {
  public:
    // Keeps a reference, so the bytes must outlive the counter and stay unchanged while it is in
    // use.
    explicit LineCounter(const Bytes& bytes) : _bytes(bytes) {}

    int LineAt(std::size_t offset) {
        for (; _scanned < offset && _scanned < _bytes.size(); ++_scanned)
            if (IsLineEnd(_scanned)) ++_line;
        return _line;
    }

    // The line where a record read from `offset` begins (ReadTSV skips control bytes first), and whether
    // anything but control bytes is left there.
    std::pair<int, bool> RecordStart(std::size_t offset) {
        while (offset < _bytes.size() && _bytes[offset] < 32) ++offset;
        return {LineAt(offset), offset < _bytes.size()};
    }

  private:
    // "\r\n" ends one line.
    bool IsLineEnd(std::size_t at) const {
        return _bytes[at] == '\n' ||
               (_bytes[at] == '\r' && (at + 1 == _bytes.size() || _bytes[at + 1] != '\n'));
    }

    const Bytes& _bytes;
    std::size_t _scanned = 0;
    int _line = 1;
};

// One language column of the header. Lines serves to find repeated keys; the texts themselves wait
// in _records.
struct Column {
    std::string Language;
    std::unordered_map<std::string, int>
        Lines;  // key → line of this file where it is defined, 0 for earlier files
};

// Used once per file: Read first, then MergeInto if Read succeeded. The config given to the
// constructor is just consulted for languages and keys that are already there.
class TableReader {
  public:
    TableReader(const std::filesystem::path& file, const LocalizationConfig& config)
        : _file(file.string()), _config(config) {}

    Base::Result<void> Read(Bytes bytes) {
        if (const auto bad = FirstInvalidUtf8(bytes)) {
            // Counts over the bytes as they were saved. "\r\n" is one line end here too, so the
            // number agrees with those counted after normalising.
            LineCounter lines(bytes);
            return Fail(lines.LineAt(*bad), "not valid UTF-8 text");
        }
        ByteReader reader(Normalised(std::move(bytes)));
        // Positions come from the normalised buffer inside the reader, so the lines are counted
        // over that buffer and not over the file's bytes.
        LineCounter lines(reader.Bytes());

        // Asked before ReadTSV, which moves the position. If bytes were present and no record
        // comes back, the reader ran out of data inside a quoted field.
        const auto [headerLine, headerPresent] = lines.RecordStart(reader.Position());
        const auto* header = reader.ReadTSV(0);
        if (!header) {
            if (headerPresent) return Fail(headerLine, "a quoted field is not closed");
            return Base::Fail(_file + ": no header (\"Key\" and one column per language)");
        }
        // The header points to the list shared by all readers, so ReadHeader copies the names
        // before the next ReadTSV overwrites them.
        if (Base::Result<void> read = ReadHeader(*header, headerLine); !read) return read;

        for (;;) {
            const auto [line, present] = lines.RecordStart(reader.Position());
            const auto* fields = reader.ReadTSV(0);
            if (!fields) {
                if (present) return Fail(line, "a quoted field is not closed");
                return Base::Success();
            }
            if (Base::Result<void> added = AddRecord(*fields, line); !added) return added;
        }
    }

    void MergeInto(LocalizationConfig& config) {
        std::vector<std::size_t> languages;  // indices: appending may move the languages
        for (const auto& column : _columns) {
            std::size_t index = 0;
            while (index < config.Languages.size() && config.Languages[index].Name != column.Language)
                ++index;
            if (index == config.Languages.size()) config.Languages.push_back({column.Language, {}});
            languages.push_back(index);
        }
        // record[0] is the key and record[i + 1] the text for column i. The key is copied for each
        // language while the text is moved out, so the records are used up and a second merge
        // would add emptied texts.
        for (auto& record : _records)
            for (std::size_t i = 0; i < languages.size(); ++i)
                config.Languages[languages[i]].Dictionary.push_back({record[0], std::move(record[i + 1])});
    }

  private:
    static const LocalizationConfig::Language* Find(const LocalizationConfig& config, std::string_view name) {
        for (const auto& language : config.Languages)
            if (language.Name == name) return &language;
        return nullptr;
    }

    Base::Failure Fail(int line, const std::string& what) const {
        return Base::Fail(_file + ":" + std::to_string(line) + ": " + what);
    }

    Base::Result<void> ReadHeader(const std::vector<std::string>& header, int line) {
        if (header.empty() || header[0] != "Key")
            return Fail(
                line, "the header must start with \"Key\", found " + Quoted(header.empty() ? "" : header[0]));
        if (header.size() < 2) return Fail(line, "the header names no language");
        // Counts the "Key" column as well: a header with two languages gives 3, and each record
        // must then have 3 fields.
        _fieldCount = header.size();
        for (std::size_t i = 1; i < header.size(); ++i) {
            const std::string& name = header[i];
            if (name.empty())
                return Fail(line, "column " + std::to_string(i + 1) + " of the header is empty");
            for (const auto& column : _columns)
                if (column.Language == name) return Fail(line, "the header names " + Quoted(name) + " twice");
            Column column{name, {}};
            if (const auto* existing = Find(_config, name))
                for (const auto& pair : existing->Dictionary) column.Lines.try_emplace(pair.Key, 0);
            _columns.push_back(std::move(column));
        }
        return Base::Success();
    }

    Base::Result<void> AddRecord(const std::vector<std::string>& fields, int line) {
        if (fields.size() != _fieldCount)
            return Fail(line, "the record has " + std::to_string(fields.size()) + " fields, the header has " +
                                  std::to_string(_fieldCount));
        const std::string& key = fields[0];
        if (key.empty()) return Fail(line, "the key is empty");
        // try_emplace leaves an existing entry alone, so entry->second is still the line of the
        // first definition. A failure here ends the whole read, so keys already entered for other
        // columns do no harm.
        for (auto& column : _columns) {
            const auto [entry, added] = column.Lines.try_emplace(key, line);
            if (added) continue;
            const std::string first =
                entry->second == 0 ? "by an earlier table" : "at line " + std::to_string(entry->second);
            return Fail(
                line, "the key " + Quoted(key) + " is already defined for " + column.Language + " " + first);
        }
        // Stores a copy, because fields is the shared list that the next ReadTSV call clears.
        _records.push_back(fields);
        return Base::Success();
    }

    std::string _file;
    const LocalizationConfig& _config;
    std::size_t _fieldCount = 0;
    std::vector<Column> _columns;
    std::vector<std::vector<std::string>> _records;  // key, then one text per column
};

}  // namespace

// Bytes() returns a reference to the opened reader's buffer, and Read takes its argument by value,
// so it works on a copy of its own.
Base::Result<void> ReadLanguageTable(const std::filesystem::path& file, LocalizationConfig& config) {
    auto opened = ByteReader::Open(file);
    if (!opened) return Base::Fail(file.string() + ": cannot be read");
    TableReader reader(file, config);
    if (Base::Result<void> read = reader.Read(opened->Bytes()); !read) return read;
    reader.MergeInto(config);
    return Base::Success();
}

}  // namespace Denovra::Localization
