#include <cctype>
#include <charconv>
#include <cmath>

#include "framework/utility/json_node.h"
#include "framework/utility/utf16.h"

namespace Denovra::Utility {

std::string_view JsonNode::KindName(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "Null";
        case Kind::Bool:
            return "Boolean";
        case Kind::Integer:
            return "Integer";
        case Kind::Float:
            return "Float";
        case Kind::String:
            return "String";
        case Kind::Array:
            return "StartArray";
        case Kind::Object:
            return "StartObject";
        case Kind::Constructor:
            return "StartConstructor";
        case Kind::Date:
            return "Date";
    }
    return "Unknown";
}

namespace {

class Parser {
  public:
    Parser(std::string_view text, std::size_t maxValues) : _text(text), _valuesLeft(maxValues) {}

    std::optional<JsonNode> Run(std::string* error) {
        if (_text.substr(0, 3) == "\xEF\xBB\xBF") _at = 3;
        JsonNode root;
        if (SkipBlanks(); AtEnd()) {
            Fail("Unexpected end of text while reading a value");
        } else if (Value(root, 0)) {
            SkipBlanks();
            if (!AtEnd()) Fail("Additional text found after the end of the value");
        }
        if (!_error.empty()) {
            if (error) *error = _error;
            return std::nullopt;
        }
        return root;
    }

  private:
    bool AtEnd() const { return _at >= _text.size(); }
    char Peek() const { return AtEnd() ? '\0' : _text[_at]; }

    bool Fail(const std::string& what) {
        if (_error.empty()) {
            int line = 0, position = 0;
            JsonTextPosition(_text, _at, &line, &position);
            _error = what + ". Line " + std::to_string(line) + ", position " + std::to_string(position) + ".";
        }
        return false;
    }

    bool Unexpected() {
        if (AtEnd()) return Fail("Unexpected end of text");
        std::string shown;
        const unsigned char c = static_cast<unsigned char>(_text[_at]);
        if (c < 0x20)
            shown = "\\u00" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
        else
            shown = std::string(_text.substr(_at, 1));
        return Fail("Unexpected character '" + shown + "'");
    }

    void SkipBlanks() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++_at;
    }

    void Mark(JsonNode& node) { node.Offset = _at; }

    bool Literal(std::string_view word) {
        if (_text.substr(_at, word.size()) != word) return false;
        _at += word.size();
        return true;
    }

    bool Value(JsonNode& node, int depth) {
        if (_valuesLeft == 0) return Fail("The text holds too many values");
        --_valuesLeft;
        SkipBlanks();
        Mark(node);
        switch (Peek()) {
            case '{':
                return Object(node, depth + 1);
            case '[':
                return Array(node, depth + 1);
            case '"':
                node.Type = JsonNode::Kind::String;
                return String(node.Text);
            case 't':
                if (!Literal("true")) return Unexpected();
                node.Type = JsonNode::Kind::Bool;
                node.Boolean = true;
                return true;
            case 'f':
                if (!Literal("false")) return Unexpected();
                node.Type = JsonNode::Kind::Bool;
                return true;
            case 'n':
                if (Literal("null")) {
                    node.Type = JsonNode::Kind::Null;
                    return true;
                }
                if (_text.substr(_at, 4) == "new " || _text.substr(_at, 4) == "new\t")
                    return Constructor(node, depth + 1);
                return Unexpected();
            case 'N':
                if (!Literal("NaN")) return Unexpected();
                node.Type = JsonNode::Kind::Float;
                node.Number = std::nan("");
                node.Text = "NaN";
                return true;
            case 'I':
                if (!Literal("Infinity")) return Unexpected();
                node.Type = JsonNode::Kind::Float;
                node.Number = HUGE_VAL;
                node.Text = "Infinity";
                return true;
            default:
                if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return NumberValue(node);
                return Unexpected();
        }
    }

    bool Deeper(int depth) {
        if (depth > JsonMaxDepth)
            return Fail("The text nests deeper than " + std::to_string(JsonMaxDepth) + " levels");
        return true;
    }

    bool Object(JsonNode& node, int depth) {
        if (!Deeper(depth)) return false;
        node.Type = JsonNode::Kind::Object;
        ++_at;
        SkipBlanks();
        if (Peek() == '}') {
            ++_at;
            return true;
        }
        for (;;) {
            SkipBlanks();
            if (Peek() != '"')
                return Peek() == '\0' ? Fail("Unexpected end of text inside an object") : Unexpected();
            std::string name;
            if (!String(name)) return false;
            SkipBlanks();
            if (Peek() != ':') return Unexpected();
            ++_at;
            node.Members.emplace_back(std::move(name), JsonNode());
            if (!Value(node.Members.back().second, depth)) return false;
            SkipBlanks();
            if (Peek() == ',') {
                ++_at;
                continue;
            }
            if (Peek() == '}') {
                ++_at;
                return true;
            }
            return AtEnd() ? Fail("Unexpected end of text inside an object") : Unexpected();
        }
    }

    // Elements up to `close`, for arrays and constructor arguments.
    bool Sequence(std::vector<JsonNode>& items, char close, int depth) {
        ++_at;
        SkipBlanks();
        if (Peek() == close) {
            ++_at;
            return true;
        }
        for (;;) {
            items.emplace_back();
            if (!Value(items.back(), depth)) return false;
            SkipBlanks();
            if (Peek() == ',') {
                ++_at;
                continue;
            }
            if (Peek() == close) {
                ++_at;
                return true;
            }
            return AtEnd() ? Fail("Unexpected end of text inside a list") : Unexpected();
        }
    }

    bool Array(JsonNode& node, int depth) {
        if (!Deeper(depth)) return false;
        node.Type = JsonNode::Kind::Array;
        return Sequence(node.Items, ']', depth);
    }

    bool Constructor(JsonNode& node, int depth) {
        if (!Deeper(depth)) return false;
        node.Type = JsonNode::Kind::Constructor;
        _at += 3;
        SkipBlanks();
        const std::size_t start = _at;
        while (!AtEnd() &&
               (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_' || Peek() == '$'))
            ++_at;
        node.Text = std::string(_text.substr(start, _at - start));
        if (node.Text.empty()) return Fail("Constructor name expected");
        SkipBlanks();
        if (Peek() != '(') return Unexpected();
        return Sequence(node.Items, ')', depth);
    }

    bool NumberValue(JsonNode& node) {
        const std::size_t start = _at;
        if (Peek() == '-') {
            ++_at;
            if (Literal("Infinity")) {
                node.Type = JsonNode::Kind::Float;
                node.Number = -HUGE_VAL;
                node.Text = "-Infinity";
                return true;
            }
        }
        bool integral = true;
        const auto digits = [&] {
            const std::size_t from = _at;
            while (Peek() >= '0' && Peek() <= '9') ++_at;
            return _at > from;
        };
        if (!digits()) return Unexpected();
        if (Peek() == '.') {
            integral = false;
            ++_at;
            if (!digits()) return Unexpected();
        }
        if (Peek() == 'e' || Peek() == 'E') {
            integral = false;
            ++_at;
            if (Peek() == '+' || Peek() == '-') ++_at;
            if (!digits()) return Unexpected();
        }
        node.Text = std::string(_text.substr(start, _at - start));
        const char* first = node.Text.data();
        const char* last = first + node.Text.size();
        if (integral && std::from_chars(first, last, node.Integer).ec == std::errc()) {
            node.Type = JsonNode::Kind::Integer;
            node.Number = static_cast<double>(node.Integer);
            return true;
        }
        // Fractions, exponents and integers too large for 64 bits.
        node.Type = JsonNode::Kind::Float;
        const auto result = std::from_chars(first, last, node.Number);
        if (result.ec == std::errc::result_out_of_range)
            node.Number = node.Text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return true;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool Unit(char32_t* unit) {
        char32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(Peek());
            if (h < 0) return Fail("Invalid escape \\u in a string");
            v = v * 16 + static_cast<char32_t>(h);
            ++_at;
        }
        *unit = v;
        return true;
    }

    bool String(std::string& out) {
        ++_at;
        for (;;) {
            if (AtEnd()) return Fail("Unterminated string");
            const char c = _text[_at++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (AtEnd()) return Fail("Unterminated string");
            const char e = _text[_at++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case '\'':
                    out += '\'';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    char32_t unit = 0;
                    if (!Unit(&unit)) return false;
                    if (unit >= 0xD800 && unit <= 0xDBFF && _text.substr(_at, 2) == "\\u") {
                        const std::size_t back = _at;
                        _at += 2;
                        char32_t low = 0;
                        if (!Unit(&low)) return false;
                        if (low >= 0xDC00 && low <= 0xDFFF) {
                            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            _at = back;  // lone high surrogate; the next escape stands on its own
                        }
                    }
                    AppendUtf8(out, unit);  // a lone surrogate becomes U+FFFD
                    break;
                }
                default:
                    --_at;
                    return Fail(std::string("Bad escape '\\") + e + "' in a string");
            }
        }
    }

    std::string_view _text;
    std::size_t _at = 0;
    std::size_t _valuesLeft;
    std::string _error;
};

}  // namespace

void JsonTextPosition(std::string_view text, std::size_t offset, int* line, int* position) {
    int l = 1, p = 0;
    for (std::size_t i = 0; i <= offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++l;
            p = 0;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++p;
        }
    }
    *line = l;
    *position = p;
}

std::optional<JsonNode> ParseJson(std::string_view text, std::string* error, std::size_t maxValues) {
    return Parser(text, maxValues).Run(error);
}

}  // namespace Denovra::Utility
