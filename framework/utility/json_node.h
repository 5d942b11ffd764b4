#pragma once
// A read JSON value as a tree that keeps member order and where each value stood in the text. Besides
// plain JSON it holds the constructor form (new Date(1500000000000)) and date values that a reader has
// already recognised (the binary object stream gives those). The record reader works on this tree only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "framework/utility/date_time.h"

namespace Denovra::Utility {

struct JsonNode {
    enum class Kind { Null, Bool, Integer, Float, String, Array, Object, Constructor, Date };

    Kind Type = Kind::Null;
    bool Boolean = false;
    std::int64_t Integer = 0;
    double Number = 0;  // Float; also the value of an Integer
    std::string Text;   // String; the literal of a number; the name of a constructor
    DateTime Date;
    std::vector<JsonNode> Items;                            // Array elements, constructor arguments
    std::vector<std::pair<std::string, JsonNode>> Members;  // Object, in text order
    std::size_t Offset = NoOffset;                          // where the value starts in its text

    static constexpr std::size_t NoOffset = static_cast<std::size_t>(-1);

    // The special members are declared here and the destructor defined after the class: defined
    // implicitly, they would need the member pair type complete while it is still being declared.
    JsonNode() = default;
    JsonNode(const JsonNode&) = default;
    JsonNode(JsonNode&&) noexcept = default;
    JsonNode& operator=(const JsonNode&) = default;
    JsonNode& operator=(JsonNode&&) noexcept = default;
    ~JsonNode();

    const JsonNode* Find(std::string_view name) const {
        for (const auto& [key, value] : Members)
            if (key == name) return &value;
        return nullptr;
    }
    static std::string_view KindName(Kind kind);
};

inline JsonNode::~JsonNode() = default;

// Line (from 1) and position in the line (characters, from 1) of a byte offset of a text.
void JsonTextPosition(std::string_view text, std::size_t offset, int* line, int* position);

// Nesting deeper than this is refused, so hostile input cannot exhaust the stack.
constexpr int JsonMaxDepth = 64;

// The tree of one JSON text (an optional byte-order mark and white space around it are allowed), or
// the fault, e.g. "Unexpected character 'x'. Line 1, position 3."
// maxValues bounds the values the tree may hold, so the memory a hostile text can make the reader
// build is bounded too (a value costs sizeof(JsonNode) and more, the text only a few bytes).
Base::Result<JsonNode> ParseJson(std::string_view text, std::size_t maxValues = static_cast<std::size_t>(-1));

struct JsonShape;

// What one reading built: values left out are read through (and count against maxValues) but are not
// built, so these stay bounded by what the shape keeps.
struct JsonReadStats {
    std::size_t ValuesBuilt = 0;     // nodes made
    std::size_t TextBytesBuilt = 0;  // bytes of the texts kept in them
};

// The tree of what a value of `shape` reads (json_shape.h): the values its type would throw away are
// checked like any other and then left out. Faults are the same as those of the whole tree.
Base::Result<JsonNode> ParseJson(std::string_view text, const JsonShape& shape,
                                 std::size_t maxValues = static_cast<std::size_t>(-1),
                                 JsonReadStats* stats = nullptr);

}  // namespace Denovra::Utility
