#pragma once
// Writes JSON text in order, indented (two blanks a level, "name": value) or compact.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Denovra::Utility {

class JsonWriter {
  public:
    explicit JsonWriter(bool indented) : _indented(indented) { _levels.reserve(16); }
    // Writes into buffer's memory (its content replaced), so a caller can reuse one buffer; Take gives
    // it back.
    JsonWriter(bool indented, std::string buffer) : JsonWriter(indented) {
        _out = std::move(buffer);
        _out.clear();
    }

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Name(std::string_view name);
    void Null();
    void Bool(bool value);
    void Integer(std::int64_t value);
    void Unsigned(std::uint64_t value);
    // Round-trip digits with a decimal point always present ("1.0"); NaN and the infinities as strings.
    void Double(double value);
    void Float(float value);
    void String(std::string_view text);

    const std::string& Text() const { return _out; }
    std::string Take() { return std::move(_out); }

  private:
    void BeforeValue();
    void NewLine(std::size_t depth);
    void Quoted(std::string_view text);
    void Floating(std::string text);

    struct Level {
        int Count = 0;
    };
    std::string _out;
    std::vector<Level> _levels;
    bool _indented;
    bool _afterName = false;
};

}  // namespace Denovra::Utility
