#pragma once
// Reads one object graph from a binary object stream in the format Microsoft publishes as MS-NRBF into a
// neutral tree: class names, member names and values. Nothing is made from the names in the stream;
// mapping onto our records is a separate step (NrbfToJsonNode, then the JSON reader's rules), so the
// stream cannot choose what code runs. The stream comes from outside: sizes are checked against the bytes
// present, nesting and element counts are bounded, and shared objects are copied into the tree (a cycle is
// refused).
//
// Supported: the stream header, libraries, classes with and without member types (also re-using an
// earlier class's layout), strings, every primitive, boxed primitives, member references, nulls (single
// and runs), single-dimension arrays of primitives, strings, objects and classes, and message end.
// Remote-call records and rectangular arrays are refused.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "framework/utility/date_time.h"
#include "framework/utility/json_node.h"
#include "framework/utility/time_span.h"

namespace Denovra::Utility {

struct NrbfNode {
    enum class Kind { Null, Primitive, String, Class, Array };
    // The primitive kinds of the format, with its numbering.
    enum class Primitive : std::uint8_t {
        None = 0,
        Boolean = 1,
        Byte = 2,
        Char = 3,
        Decimal = 5,
        Double = 6,
        Int16 = 7,
        Int32 = 8,
        Int64 = 9,
        SByte = 10,
        Single = 11,
        TimeSpan = 12,
        DateTime = 13,
        UInt16 = 14,
        UInt32 = 15,
        UInt64 = 16,
        Null = 17,
        String = 18,
    };

    Kind Type = Kind::Null;
    Primitive PrimitiveType = Primitive::None;
    bool Boolean = false;
    std::int64_t Integer = 0;    // signed kinds, Byte, UInt16, UInt32
    std::uint64_t Unsigned = 0;  // UInt64
    double Number = 0;           // Double, Single
    std::string Text;            // String, Char, Decimal (its text)
    DateTime Date;
    Utility::TimeSpan Span;
    // Class: its full name and library ("mscorlib" for system classes), as written in the stream.
    // Array: the element type's name and library.
    std::string ClassName;
    std::string Library;
    std::vector<std::pair<std::string, NrbfNode>> Members;  // Class
    std::vector<NrbfNode> Items;                            // Array

    // The special members are declared here and the destructor defined after the class: defined
    // implicitly, they would need the member pair type complete while it is still being declared.
    NrbfNode() = default;
    NrbfNode(const NrbfNode&) = default;
    NrbfNode(NrbfNode&&) noexcept = default;
    NrbfNode& operator=(const NrbfNode&) = default;
    NrbfNode& operator=(NrbfNode&&) noexcept = default;
    ~NrbfNode();

    const NrbfNode* Find(std::string_view name) const {
        for (const auto& [key, value] : Members)
            if (key == name) return &value;
        return nullptr;
    }
};

inline NrbfNode::~NrbfNode() = default;

// The root object of the stream, or the fault.
Base::Result<NrbfNode> ReadNrbf(std::span<const std::uint8_t> data);

struct JsonShape;
// The same, keeping only what a value of `shape` (json_shape.h) reads once mapped by NrbfToJsonNode:
// every other value is still checked and counted but not built, and texts are copied out of the
// stream only when kept. Faults are the same as those of the whole tree.
Base::Result<NrbfNode> ReadNrbf(std::span<const std::uint8_t> data, const JsonShape& shape,
                                JsonReadStats* stats = nullptr);

// A date from the format's 64-bit date field: ticks in the low 62 bits, the kind in the top two.
DateTime NrbfDateTime(std::uint64_t dateData);

// Whether the bytes begin with the format's stream header (version 1.0).
bool LooksLikeNrbf(std::span<const std::uint8_t> data);

// The same value in the JSON form's terms, for the JSON reader: classes become objects with "$type"
// (assembly versions stripped: "Ostrane.Messages.RpcCall, Ostrane"), generic lists and arrays become
// "$type"/"$values" objects, dictionaries objects of entries, enumerations and boxed primitives their
// value, dates date values, time spans their text, auto-property fields their property names.
JsonNode NrbfToJsonNode(const NrbfNode& node);

// A type name without ", Version=..., Culture=..., PublicKeyToken=..." parts.
std::string NrbfSimpleTypeName(std::string_view name);

}  // namespace Denovra::Utility
