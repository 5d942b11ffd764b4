/*
 * Parses JSON text into a tree of JsonNode by recursive descent, building only what a JsonShape
 * asks for when one is given. ParseJson borrows the thread's pending stacks, runs one Parser over
 * the text and turns the outcome into a Result. Value picks a reader by the next byte, and objects
 * and lists call back into Value for their entries. The readers share the cursor _at, the
 * remaining count _valuesLeft and the first error. A false return means an error is recorded and,
 * outside the look-ahead for "$type", it ends the reading.
 */
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>

#include "framework/utility/json_node.h"
#include "framework/utility/json_type_registry.h"
#include "framework/utility/utf16.h"

namespace Denovra::Utility {

// Containers are named after the token that opens them, so an array gives "StartArray". The switch
// has no default, so a compiler can warn about a kind added without a name; the return after it
// serves values outside the enumeration.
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

// The members and elements read so far of every object and list still open, one stack each: a
// container's entries go onto the stack while it is read and move into it, in one piece of memory of
// exactly their number, once it is complete. Each thread keeps its stacks from reading to reading (a
// reading inside a reading gets stacks of its own), so a tree costs one allocation per container.
struct PendingEntries {
    // Open objects share this one stack, inner above outer. For {"a":1,"b":{"c":2}} the inner
    // object starts at height 1, pushes c and moves it out on its closing brace; only then is b
    // pushed beside a.
    std::vector<std::pair<std::string, JsonNode>> Members;
    std::vector<JsonNode> Items;
    bool InUse = false;

    // What grew past this many entries for one large text is given back after it.
    static constexpr std::size_t KeptEntries = 1024;

    // Holds the stacks for one reading and hands them back on destruction, so they are released on
    // failure as well as on success.
    class Lease {
      public:
        Lease() {
            // One set per thread, so no locking is needed.
            thread_local PendingEntries mine;
            if (mine.InUse) {
                _own = std::make_unique<PendingEntries>();
                _entries = _own.get();
            } else {
                mine.InUse = true;
                _entries = &mine;
            }
        }
        ~Lease() {
            // A nested lease frees its own stacks through _own. The thread's set still belongs to
            // the outer lease then and must not be cleared or marked free.
            if (_own) return;
            // A reading that failed leaves the entries of its unfinished containers behind; they
            // must go before the next reading starts. clear keeps the capacity, which is what
            // makes reuse cheap.
            _entries->Members.clear();
            _entries->Items.clear();
            // Swapping with an empty temporary gives the memory back, which clear alone would not
            // do.
            if (_entries->Members.capacity() > KeptEntries) decltype(Members)().swap(_entries->Members);
            if (_entries->Items.capacity() > KeptEntries) decltype(Items)().swap(_entries->Items);
            _entries->InUse = false;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        PendingEntries& operator*() const { return *_entries; }

      private:
        std::unique_ptr<PendingEntries> _own;
        PendingEntries* _entries;
    };
};

// Moves the entries of stack from first on into the container, which then holds exactly those.
template <class Entry>
void MoveEntries(std::vector<Entry>& stack, std::size_t first, std::vector<Entry>& into) {
    into.reserve(into.size() + (stack.size() - first));
    for (std::size_t i = first; i < stack.size(); ++i) into.push_back(std::move(stack[i]));
    // Cutting back to first restores the height the container found when it opened, so the entries
    // of the containers around it lie on top again.
    stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
}

// Reads one value into a node, or only through it when the node is nullptr: a value left out is read
// with the same checks and counted against maxValues like a kept one, so what the text is refused for
// does not depend on what is kept.
class Parser {
  public:
    // The text and the pending stacks are only referred to, so both must outlive the parser.
    Parser(std::string_view text, std::size_t maxValues, JsonReadStats* stats, PendingEntries& pending)
        : _text(text), _valuesLeft(maxValues), _stats(stats), _pending(pending) {}

    std::optional<JsonNode> Run(std::string* error, const JsonShape* shape) {
        // Skips a UTF-8 byte-order mark. Offsets still count from the start of the whole text,
        // mark included.
        if (_text.substr(0, 3) == "\xEF\xBB\xBF") _at = 3;
        JsonNode root;
        if (SkipBlanks(); AtEnd()) {
            Fail("Unexpected end of text while reading a value");
        } else if (Value(&root, shape, 0)) {
            SkipBlanks();
            if (!AtEnd()) Fail("Additional text found after the end of the value");
        }
        // The error text alone decides the outcome: a complete root followed by further text is
        // dropped as well.
        if (!_error.empty()) {
            if (error) *error = _error;
            return std::nullopt;
        }
        return root;
    }

  private:
    using Kind = JsonShape::Kind;

    bool AtEnd() const { return _at >= _text.size(); }
    // Gives '\0' at the end, so comparing with a wanted character fails there and loops over
    // digits or name characters stop without a bounds check of their own.
    char Peek() const { return AtEnd() ? '\0' : _text[_at]; }

    // Only the first error is kept, since callers may fail again on the way out. The place is
    // taken from _at, so a reader must leave _at on the offending byte before calling. The result
    // is false in every case, which lets callers return it directly.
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

    // Moves _at only on a match, so after a miss the caller can try another word or report the
    // first letter. What follows the word is not looked at: in "nullx" the x is refused by whoever
    // expects a comma, a closing bracket or the end.
    bool Literal(std::string_view word) {
        if (_text.substr(_at, word.size()) != word) return false;
        _at += word.size();
        return true;
    }

    // A value of shape `shape` (nullptr: keep everything) into `node` (nullptr: read through it).
    bool Value(JsonNode* node, const JsonShape* shape, int depth) {
        // Containers count as one value plus their contents, while member names are free: [1,2]
        // uses 3 and {"a":1} uses 2. The test comes before the decrement because the unsigned
        // count would wrap at zero.
        if (_valuesLeft == 0) return Fail("The text holds too many values");
        --_valuesLeft;
        SkipBlanks();
        // Stands in for a node that is not wanted, so the scalar cases below can write without
        // testing for nullptr.
        JsonNode scratch;
        JsonNode& into = node ? *node : scratch;
        if (node) {
            // Taken after the blanks, so the offset is that of the value's first byte.
            node->Offset = _at;
            if (_stats) ++_stats->ValuesBuilt;
        }
        switch (Peek()) {
            case '{':
                return Object(node, shape, depth + 1);
            case '[':
                return Array(node, shape, depth + 1);
            case '"':
                into.Type = JsonNode::Kind::String;
                if (!String(node ? &node->Text : nullptr)) return false;
                if (node && _stats) _stats->TextBytesBuilt += node->Text.size();
                return true;
            case 't':
                if (!Literal("true")) return Unexpected();
                into.Type = JsonNode::Kind::Bool;
                into.Boolean = true;
                return true;
            case 'f':
                if (!Literal("false")) return Unexpected();
                into.Type = JsonNode::Kind::Bool;
                return true;
            case 'n':
                if (Literal("null")) {
                    into.Type = JsonNode::Kind::Null;
                    return true;
                }
                // "null" and "new" share their first letter; the failed Literal above has not
                // moved _at, so this looks at the same place.
                if (_text.substr(_at, 4) == "new " || _text.substr(_at, 4) == "new\t")
                    return Constructor(node, shape, depth + 1);
                return Unexpected();
            case 'N':
                if (!Literal("NaN")) return Unexpected();
                into.Type = JsonNode::Kind::Float;
                into.Number = std::nan("");
                into.Text = "NaN";
                return true;
            case 'I':
                if (!Literal("Infinity")) return Unexpected();
                into.Type = JsonNode::Kind::Float;
                into.Number = HUGE_VAL;
                into.Text = "Infinity";
                return true;
            default:
                if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return NumberValue(into);
                return Unexpected();
        }
    }

    // Every open container costs several nested calls, so this limit also bounds the use of the
    // call stack. A depth of exactly JsonMaxDepth still passes.
    bool Deeper(int depth) {
        if (depth > JsonMaxDepth)
            return Fail("The text nests deeper than " + std::to_string(JsonMaxDepth) + " levels");
        return true;
    }

    // How a member of an object of shape `shape` is kept: `keep` false leaves it out.
    struct MemberRule {
        bool Keep = true;
        const JsonShape* Shape = nullptr;
        bool ValuesArray = false;  // a list's "$values": its elements take `Shape`
    };
    static MemberRule RuleFor(const JsonShape* shape, std::string_view name) {
        static const JsonShape& plain = JsonShapeOf<std::string>();
        // The default rule keeps the member with no shape, and so everything below it too.
        if (shape == nullptr || shape->Type == Kind::Whole) return {};
        // Tested ahead of the shape's own kind, so records, lists and maps all keep their type
        // name without having to declare it.
        if (name == "$type") return {true, &plain, false};
        switch (shape->Type) {
            case Kind::Record:
                if (const JsonShape* member = shape->Member(name)) return {true, member, false};
                return {false, nullptr, false};
            case Kind::Sequence:
                if (name == "$values") return {true, &shape->Element(), true};
                return {false, nullptr, false};
            case Kind::Map:
                // In a map these names are bookkeeping rather than keys; any other name is a key
                // whose value takes the element shape.
                if (name == "$id" || name == "$ref" || name == "$values") return {false, nullptr, false};
                return {true, &shape->Element(), false};
            case Kind::Whole:
            case Kind::Plain:
            case Kind::Universal:
                break;
        }
        return {false, nullptr, false};
    }

    // The text of the first "$type" member of the object at _at, looked up without keeping anything;
    // none when there is none, it is not a text, or the object cannot be read (the real reading that
    // follows reports that).
    std::optional<std::string> TypeNameAhead(int depth) {
        const std::size_t at = _at;
        const std::size_t valuesLeft = _valuesLeft;
        JsonReadStats* const stats = _stats;
        _stats = nullptr;
        // The look-ahead must not use up the caller's limit: the real reading passes over the same
        // values again and counts them there.
        _valuesLeft = static_cast<std::size_t>(-1);
        std::optional<std::string> found;
        ++_at;
        for (bool first = true;; first = false) {
            SkipBlanks();
            // A closing brace is accepted only right after the opening one. After a comma a name
            // must follow, so {"a":1,} ends the search here and is refused by the real reading.
            if (first && Peek() == '}') break;
            std::string name;
            if (Peek() != '"' || !String(&name)) break;
            SkipBlanks();
            if (Peek() != ':') break;
            ++_at;
            SkipBlanks();
            if (name == "$type") {
                std::string type;
                if (Peek() == '"' && String(&type)) found = std::move(type);
                break;
            }
            // Members ahead of "$type" are read through without a node. Objects inside them
            // therefore start no look-ahead of their own.
            if (!Value(nullptr, nullptr, depth)) break;
            SkipBlanks();
            if (Peek() != ',') break;
            ++_at;
        }
        _at = at;
        _valuesLeft = valuesLeft;
        _stats = stats;
        // Nothing had failed before the look-ahead began, so only its own error is dropped. Left
        // in place, it would make Run refuse the text even if the real reading succeeded.
        _error.clear();
        return found;
    }

    bool Object(JsonNode* node, const JsonShape* shape, int depth) {
        if (!Deeper(depth)) return false;
        if (node) node->Type = JsonNode::Kind::Object;
        // A universal-object value reads as the type its "$type" names; an unknown name is refused
        // at the "$type", so nothing else of the object is needed then.
        static const JsonShape typeOnly{Kind::Record, {}, nullptr};
        // A look-ahead is made only for a kept object, as one that is read through needs no shape.
        // With no registered type, typeOnly keeps "$type" and drops the other members.
        if (node && shape && shape->Type == Kind::Universal) {
            const std::optional<std::string> type = TypeNameAhead(depth);
            const JsonShape* named = type ? JsonTypeRegistry::FindShape(*type) : nullptr;
            shape = named ? named : &typeOnly;
        }
        // The kind and offset are already in the node; from here the members are checked and
        // counted but not stored.
        if (shape && shape->Type == Kind::Plain) node = nullptr;  // kept as its kind and place alone
        ++_at;
        SkipBlanks();
        if (Peek() == '}') {
            ++_at;
            return true;
        }
        // Entries below this height belong to enclosing objects still being read.
        const std::size_t first = _pending.Members.size();
        for (;;) {
            SkipBlanks();
            if (Peek() != '"')
                return Peek() == '\0' ? Fail("Unexpected end of text inside an object") : Unexpected();
            std::string name;
            if (!String(&name)) return false;
            SkipBlanks();
            if (Peek() != ':') return Unexpected();
            ++_at;
            const MemberRule rule = node ? RuleFor(shape, name) : MemberRule{false, nullptr, false};
            JsonNode value;
            JsonNode* member = rule.Keep ? &value : nullptr;
            if (rule.ValuesArray) {
                if (!ValuesArray(member, rule.Shape, depth)) return false;
            } else if (!Value(member, rule.Shape, depth)) {
                return false;
            }
            // Pushed only once the value is complete. By then a nested object has moved its own
            // members off the stack, so this object's entries lie next to each other. Duplicate
            // names are all kept, in text order.
            if (rule.Keep) _pending.Members.emplace_back(std::move(name), std::move(value));
            SkipBlanks();
            if (Peek() == ',') {
                ++_at;
                continue;
            }
            if (Peek() == '}') {
                ++_at;
                if (node) MoveEntries(_pending.Members, first, node->Members);
                return true;
            }
            return AtEnd() ? Fail("Unexpected end of text inside an object") : Unexpected();
        }
    }

    // A list's "$values": a list whose elements take `element`; anything else is kept as a plain value
    // (its reader refuses it by its kind).
    bool ValuesArray(JsonNode* node, const JsonShape* element, int depth) {
        SkipBlanks();
        if (Peek() != '[') return Value(node, &JsonShapeOf<std::string>(), depth);
        // A list taken here does not pass through Value, so the count, the offset and the
        // statistics are handled in the same way on the spot.
        if (_valuesLeft == 0) return Fail("The text holds too many values");
        --_valuesLeft;
        if (node) {
            node->Offset = _at;
            if (_stats) ++_stats->ValuesBuilt;
        }
        return ArrayOf(node, element, depth + 1);
    }

    // Elements up to `close`, for arrays and constructor arguments; `items` nullptr reads through them.
    bool Sequence(std::vector<JsonNode>* items, const JsonShape* element, char close, int depth) {
        ++_at;
        SkipBlanks();
        // Only an empty list may close here. After a comma Value is called, and it refuses the
        // bracket in [1,].
        if (Peek() == close) {
            ++_at;
            return true;
        }
        const std::size_t first = _pending.Items.size();
        for (;;) {
            JsonNode value;
            // Nested lists push and remove their items during this call, so the push below lands
            // directly above the earlier items of this list.
            if (!Value(items ? &value : nullptr, element, depth)) return false;
            if (items) _pending.Items.push_back(std::move(value));
            SkipBlanks();
            if (Peek() == ',') {
                ++_at;
                continue;
            }
            if (Peek() == close) {
                ++_at;
                if (items) MoveEntries(_pending.Items, first, *items);
                return true;
            }
            return AtEnd() ? Fail("Unexpected end of text inside a list") : Unexpected();
        }
    }

    bool ArrayOf(JsonNode* node, const JsonShape* element, int depth) {
        if (!Deeper(depth)) return false;
        if (node) node->Type = JsonNode::Kind::Array;
        return Sequence(node ? &node->Items : nullptr, element, ']', depth);
    }

    // A bare list where a value of `shape` stands: only a list type reads its elements.
    bool Array(JsonNode* node, const JsonShape* shape, int depth) {
        if (shape == nullptr || shape->Type == Kind::Whole) return ArrayOf(node, nullptr, depth);
        if (shape->Type == Kind::Sequence) return ArrayOf(node, &shape->Element(), depth);
        if (!Deeper(depth)) return false;
        if (node) node->Type = JsonNode::Kind::Array;
        // The elements are read through and the node stays an array without items, so whoever
        // reads it can still tell from its kind and place that a list stood here.
        return Sequence(nullptr, nullptr, ']', depth);
    }

    // Constructor arguments are plain values (new Date(1500000000000)) unless everything is kept.
    bool Constructor(JsonNode* node, const JsonShape* shape, int depth) {
        if (!Deeper(depth)) return false;
        JsonNode scratch;
        JsonNode& into = node ? *node : scratch;
        into.Type = JsonNode::Kind::Constructor;
        _at += 3;
        SkipBlanks();
        const std::size_t start = _at;
        // The cast matters: isalnum is undefined for negative values, which bytes above 0x7F would
        // be where char is signed.
        while (!AtEnd() &&
               (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_' || Peek() == '$'))
            ++_at;
        into.Text = std::string(_text.substr(start, _at - start));
        if (into.Text.empty()) return Fail("Constructor name expected");
        SkipBlanks();
        if (Peek() != '(') return Unexpected();
        // With the plain shape, an argument that is itself an object or a list keeps just its kind
        // and place.
        const JsonShape* arguments =
            shape == nullptr || shape->Type == Kind::Whole ? nullptr : &JsonShapeOf<std::string>();
        return Sequence(node ? &node->Items : nullptr, arguments, ')', depth);
    }

    // Reads -12 as an Integer, with Number set to -12.0 as well, and 1.5e3 as the Float 1500.
    // 9223372036854775808 is one above the signed 64-bit range and becomes a Float.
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
        // Reports whether at least one digit was there, which is how "-", "1." and "1e" are
        // refused.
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
        // These point into node.Text, so it must not change until the conversions are done.
        const char* first = node.Text.data();
        const char* last = first + node.Text.size();
        if (integral && std::from_chars(first, last, node.Integer).ec == std::errc()) {
            node.Type = JsonNode::Kind::Integer;
            // Number may be rounded above 2^53, while Integer stays exact.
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

    // The '\0' that Peek gives at the end is no hex digit either, so an escape cut short fails in
    // Unit.
    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Reads exactly four hex digits, the first weighing most: 00e9 builds up 0, 0, 14 and then 14
    // * 16 + 9 = 233. On failure *unit is left alone and _at stays on the character that did not
    // fit.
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

    // Starts on the opening quote and ends after the closing one. Decoded text is appended to
    // *into, so callers pass an empty string.
    bool String(std::string* into) {
        std::string discarded;
        std::string& out = into ? *into : discarded;
        ++_at;
        for (;;) {
            // Escapes still write to out when the text is not wanted; clearing each round keeps
            // the discarded string to one escape's bytes.
            if (!into) discarded.clear();
            // The run up to the next quote or escape goes in at once.
            std::size_t run = _at;
            while (run < _text.size() && _text[run] != '"' && _text[run] != '\\') ++run;
            if (into) out.append(_text.data() + _at, run - _at);
            _at = run;
            if (AtEnd()) return Fail("Unterminated string");
            // The run stopped at a quote or a backslash, so past the next test c is a backslash.
            const char c = _text[_at++];
            if (c == '"') return true;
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
                    // Characters above U+FFFF are written as two escapes, a high and then a low
                    // surrogate, which must be joined before they become UTF-8.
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
                    // Steps back onto the bad character so that the error position points at it.
                    --_at;
                    return Fail(std::string("Bad escape '\\") + e + "' in a string");
            }
        }
    }

    std::string_view _text;
    // Stays at or below _text.size(), which the substr calls rely on: they throw for a start
    // beyond the end.
    std::size_t _at = 0;
    std::size_t _valuesLeft;
    JsonReadStats* _stats;
    PendingEntries& _pending;
    // Empty as long as nothing has failed.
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

Base::Result<JsonNode> ParseJson(std::string_view text, std::size_t maxValues) {
    std::string error;
    // Declared before the parser runs because Parser holds a reference to these stacks. The
    // finished tree owns its entries, so it can outlive the lease.
    const PendingEntries::Lease pending;
    std::optional<JsonNode> root = Parser(text, maxValues, nullptr, *pending).Run(&error, nullptr);
    if (!root) return Base::Fail(std::move(error));
    // Moves the tree out of the optional; returning *root as it is would copy every node.
    return std::move(*root);
}

// Builds only what shape asks for, yet checks and counts the rest in the same way, so maxValues
// applies to left-out values too. stats may be nullptr.
Base::Result<JsonNode> ParseJson(std::string_view text, const JsonShape& shape, std::size_t maxValues,
                                 JsonReadStats* stats) {
    std::string error;
    const PendingEntries::Lease pending;
    std::optional<JsonNode> root = Parser(text, maxValues, stats, *pending).Run(&error, &shape);
    if (!root) return Base::Fail(std::move(error));
    return std::move(*root);
}

}  // namespace Denovra::Utility
