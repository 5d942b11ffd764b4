/*
 * Builds JSON text by appending to one buffer, with commas, line breaks and indents worked out
 * from a stack that holds an entry count per open object or array. Names and values alike pass
 * through BeforeValue, which counts the entry and writes what has to stand in front of it. Calls
 * must come in document order, with begins and ends paired and a Name before each value of an
 * object, since nothing here checks this.
 */
#include "framework/utility/json_writer.h"

#include <charconv>
#include <cmath>

#include "framework/utility/format.h"
#include "framework/utility/utf16.h"

namespace Denovra::Utility {

void JsonWriter::NewLine(std::size_t depth) {
    if (!_indented) return;
    _out += '\n';
    _out.append(depth * 2, ' ');
}

// A value right after a name stays on the name's line and is not counted, as the name already was.
// With two elements written, the third finds Count 2, writes a comma and leaves 3.
void JsonWriter::BeforeValue() {
    if (_afterName) {
        _afterName = false;
        return;
    }
    if (_levels.empty()) return;
    if (_levels.back().Count++ > 0) _out += ',';
    NewLine(_levels.size());
}

void JsonWriter::BeginObject() {
    BeforeValue();
    _out += '{';
    _levels.push_back({});
}

void JsonWriter::EndObject() {
    // The level being closed is still on the stack, hence the minus one. An empty object skips the
    // break and stays "{}".
    if (_levels.back().Count > 0) NewLine(_levels.size() - 1);
    _levels.pop_back();
    _out += '}';
}

void JsonWriter::BeginArray() {
    BeforeValue();
    _out += '[';
    _levels.push_back({});
}

void JsonWriter::EndArray() {
    if (_levels.back().Count > 0) NewLine(_levels.size() - 1);
    _levels.pop_back();
    _out += ']';
}

void JsonWriter::Name(std::string_view name) {
    BeforeValue();
    Quoted(name);
    _out += _indented ? ": " : ":";
    _afterName = true;
}

void JsonWriter::Null() {
    BeforeValue();
    _out += "null";
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    _out += value ? "true" : "false";
}

void JsonWriter::Integer(std::int64_t value) {
    BeforeValue();
    // The longest signed value, "-9223372036854775808", takes 20 characters, so to_chars has room
    // enough.
    char buffer[24];
    _out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void JsonWriter::Unsigned(std::uint64_t value) {
    BeforeValue();
    char buffer[24];
    _out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void JsonWriter::Floating(std::string text) {
    // JSON has no literal for these. String calls BeforeValue itself, so this must return before
    // the call below or the entry would count twice.
    if (text == "NaN" || text == "Infinity" || text == "-Infinity") return String(text);
    BeforeValue();
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    _out += text;
}

void JsonWriter::Double(double value) {
    Floating(Format(value, "R"));
}

void JsonWriter::Float(float value) {
    Floating(Format(value, "R"));
}

void JsonWriter::String(std::string_view text) {
    BeforeValue();
    Quoted(text);
}

void JsonWriter::Quoted(std::string_view raw) {
    static constexpr char Hex[] = "0123456789abcdef";
    const std::string repaired = IsValidUtf8(raw) ? std::string() : ValidUtf8(raw);
    const std::string_view text = repaired.empty() ? raw : std::string_view(repaired);
    _out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A run of characters that stand as they are goes out at once.
        std::size_t run = i;
        while (run < text.size()) {
            const unsigned char r = static_cast<unsigned char>(text[run]);
            // 0xE2 starts U+2028 and U+2029 (E2 80 A8 and E2 80 A9), so a run stops there for the
            // test further down.
            if (r < 0x20 || r == '"' || r == '\\' || r == 0xE2) break;
            ++run;
        }
        if (run > i) {
            _out.append(text.data() + i, run - i);
            i = run;
            if (i == text.size()) break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                _out += "\\\"";
                break;
            case '\\':
                _out += "\\\\";
                break;
            case '\n':
                _out += "\\n";
                break;
            case '\r':
                _out += "\\r";
                break;
            case '\t':
                _out += "\\t";
                break;
            case '\b':
                _out += "\\b";
                break;
            case '\f':
                _out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    _out += "\\u00";
                    _out += Hex[c >> 4];
                    _out += Hex[c & 15];
                } else if (c == 0xE2 && i + 2 < text.size() &&
                           static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                           (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
                    // U+2028 and U+2029 end lines in script readers of these texts; keep them escaped.
                    _out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
                    i += 2;
                } else {
                    // Another character led by 0xE2, such as the euro sign (E2 82 AC), sends its
                    // first byte out here and the rest with the next run.
                    _out += static_cast<char>(c);
                }
        }
    }
    _out += '"';
}

}  // namespace Denovra::Utility
