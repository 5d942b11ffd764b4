#pragma once
// ByteReader: reads UTF-8 text from a byte buffer — lines, key=value files and tab-separated records.
// Belongs to the language-table tooling; the running game looks texts up through Localization instead.
//
// Lines end at a carriage return or a line feed (one byte each, so "\r\n" is a line end followed by an
// empty line, which ReadLine() skips). In every line read, a backslash followed by "n" becomes a line feed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Denovra::Localization {

class ByteReader {
  public:
    ByteReader() = default;
    explicit ByteReader(std::vector<std::uint8_t> bytes) : mBuffer(std::move(bytes)) {}
    // The bytes of a text (the form a text asset arrives in).
    explicit ByteReader(std::string_view text) : mBuffer(text.begin(), text.end()) {}

    // A reader over the whole file; none when the file cannot be read.
    static std::optional<ByteReader> Open(const std::filesystem::path& path);

    // True while there are bytes left to read.
    bool canRead() const { return mOffset < mBuffer.size(); }

    // The read position, in bytes from the start of the buffer.
    std::size_t Position() const { return mOffset; }
    const std::vector<std::uint8_t>& Bytes() const { return mBuffer; }

    // The UTF-8 text of `count` bytes of `buffer` from `start` (clamped to the buffer).
    static std::string ReadLine(std::span<const std::uint8_t> buffer, int start, int count);

    std::optional<std::string> ReadLine() { return ReadLine(true); }
    // With skipEmptyLines, first moves past every control byte (0 to 31), leading tabs of the line included.
    // None at the end of the buffer.
    std::optional<std::string> ReadLine(bool skipEmptyLines);

    // key=value lines; "//" starts a comment line; a later key replaces an earlier one.
    std::unordered_map<std::string, std::string> ReadDictionary();

    // One record of tab-separated fields, or none at the end.
    // len == 0: fields may be quoted ("..."), a quoted field may span lines and holds a doubled quote as
    //           one quote; a line ending in a tab gives no empty last field.
    // len > 0:  plain fields without quoting; lines are read until exactly `len` fields are collected
    //           (a record may continue on the next line); too many fields log "mTemp.size > len" and the
    //           call goes on to the end of the buffer and gives none.
    // The result is the one list shared by every reader: the next call overwrites it (not reentrant).
    std::vector<std::string>* ReadTSV(int len);

  private:
    std::vector<std::string>* ReadQuotedRecord();
    std::vector<std::string>* ReadPlainRecord(std::size_t len);

    std::vector<std::uint8_t> mBuffer;
    std::size_t mOffset = 0;
    static std::vector<std::string> mTemp;
};

}  // namespace Denovra::Localization
