/*
 * Walks an NrbfNode tree depth first and builds a new JsonNode tree, leaving the input untouched.
 * NrbfToJsonNode picks a branch by node kind: primitives go to PrimitiveNode, while containers
 * start from TypedObject and recurse into their children. Class nodes are tested against special
 * layouts first, and what matches none is copied member by member. No state is kept between calls,
 * and recursion goes as deep as the tree, so it leans on the nesting bound applied when the stream
 * is read.
 */
#include "framework/utility/nrbf_reader.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "framework/utility/format.h"

// The binary stream's tree in the JSON form's terms, so that one set of rules maps both onto records.
namespace Denovra::Utility {

namespace {

using Primitive = NrbfNode::Primitive;

std::string SimpleLibrary(std::string_view library) {
    return std::string(library.substr(0, library.find(',')));
}

// Text holds the exact digits; Number is a double and rounds for magnitudes beyond 2^53.
JsonNode Integer(std::int64_t value) {
    JsonNode node;
    node.Type = JsonNode::Kind::Integer;
    node.Integer = value;
    node.Number = static_cast<double>(value);
    node.Text = std::to_string(value);
    return node;
}

JsonNode PrimitiveNode(const NrbfNode& value) {
    JsonNode node;
    switch (value.PrimitiveType) {
        case Primitive::Boolean:
            node.Type = JsonNode::Kind::Bool;
            node.Boolean = value.Boolean;
            return node;
        case Primitive::UInt64:
            if (value.Unsigned <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return Integer(static_cast<std::int64_t>(value.Unsigned));
            // Values above the signed maximum cannot go in Integer. For 18446744073709551615,
            // Number rounds up to 2^64 but Text keeps every digit.
            node.Type = JsonNode::Kind::Float;
            node.Number = static_cast<double>(value.Unsigned);
            node.Text = std::to_string(value.Unsigned);
            return node;
        case Primitive::Single:
            node.Type = JsonNode::Kind::Float;
            node.Number = value.Number;
            // The value was widened to double in the tree. Narrowing it first makes the text that
            // of a float: 0.1f gives 0.1, not the widened 0.10000000149011612.
            node.Text = Format(static_cast<float>(value.Number), "R");
            return node;
        case Primitive::Double:
            node.Type = JsonNode::Kind::Float;
            node.Number = value.Number;
            node.Text = Format(value.Number, "R");
            return node;
        case Primitive::Decimal:
            node.Type = JsonNode::Kind::Float;
            // The decimal's own text is carried over because Number, a double, may not hold all
            // its digits.
            node.Text = value.Text;
            std::from_chars(value.Text.data(), value.Text.data() + value.Text.size(), node.Number);
            return node;
        case Primitive::Char:
        case Primitive::String:
            node.Type = JsonNode::Kind::String;
            node.Text = value.Text;
            return node;
        case Primitive::TimeSpan:
            node.Type = JsonNode::Kind::String;
            node.Text = Format(value.Span);
            return node;
        case Primitive::DateTime:
            node.Type = JsonNode::Kind::Date;
            node.Date = value.Date;
            return node;
        default:
            return Integer(value.Integer);
    }
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The wrapper takes 17 characters: one "<" and the 16 of ">k__BackingField". So
// "<Id>k__BackingField", 19 long, yields the 2 characters from index 1, "Id". The size test comes
// first and also leaves a wrapper around an empty name as it is.
std::string MemberName(const std::string& name) {
    // An auto-property's field "<Name>k__BackingField" stands for the property Name.
    if (name.size() > 17 && name[0] == '<' && name.ends_with(">k__BackingField"))
        return name.substr(1, name.size() - 17);
    return name;
}

// Callers append to the returned object, which keeps "$type" ahead of the other members.
JsonNode TypedObject(std::string typeName) {
    JsonNode node;
    node.Type = JsonNode::Kind::Object;
    JsonNode type;
    type.Type = JsonNode::Kind::String;
    type.Text = std::move(typeName);
    node.Members.emplace_back("$type", std::move(type));
    return node;
}

// Object member names must be text, so dictionary keys are flattened here. Integer and float keys
// use the Text that PrimitiveNode filled in, so the key 42 becomes "42".
std::string KeyText(const JsonNode& key) {
    if (key.Type == JsonNode::Kind::String) return key.Text;
    if (key.Type == JsonNode::Kind::Date) return Format(key.Date, "o");
    if (key.Type == JsonNode::Kind::Bool) return key.Boolean ? "True" : "False";
    return key.Text;
}

}  // namespace

std::string NrbfSimpleTypeName(std::string_view name) {
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        bool skipped = false;
        for (const std::string_view part : {", Version=", ", Culture=", ", PublicKeyToken="}) {
            if (name.substr(i, part.size()) == part) {
                i += part.size();
                while (i < name.size() && name[i] != ',' && name[i] != ']') ++i;
                skipped = true;
                break;
            }
        }
        if (!skipped) out += name[i++];
    }
    return out;
}

JsonNode NrbfToJsonNode(const NrbfNode& node) {
    switch (node.Type) {
        case NrbfNode::Kind::Null:
            return JsonNode();
        case NrbfNode::Kind::Primitive:
            return PrimitiveNode(node);
        case NrbfNode::Kind::String: {
            JsonNode text;
            text.Type = JsonNode::Kind::String;
            text.Text = node.Text;
            return text;
        }
        case NrbfNode::Kind::Array: {
            JsonNode array =
                TypedObject(NrbfSimpleTypeName(node.ClassName) + "[], " + SimpleLibrary(node.Library));
            JsonNode values;
            values.Type = JsonNode::Kind::Array;
            for (const NrbfNode& item : node.Items) values.Items.push_back(NrbfToJsonNode(item));
            array.Members.emplace_back("$values", std::move(values));
            return array;
        }
        case NrbfNode::Kind::Class:
            break;
    }
    const std::string typeName = NrbfSimpleTypeName(node.ClassName) + ", " + SimpleLibrary(node.Library);
    // Enumerations and boxed primitives stand for their value.
    if (node.Members.size() == 1 &&
        (node.Members[0].first == "value__" || node.Members[0].first == "m_value"))
        return NrbfToJsonNode(node.Members[0].second);
    if (node.ClassName == "System.DateTime") {
        if (const NrbfNode* data = node.Find("dateData"); data && data->Type == NrbfNode::Kind::Primitive) {
            JsonNode date;
            date.Type = JsonNode::Kind::Date;
            // The field may arrive signed or unsigned. The cast keeps the bit pattern, so the kind
            // in the top two bits survives even when the signed value is negative. If dateData is
            // absent or not a primitive, the node is converted as an ordinary class.
            date.Date = NrbfDateTime(data->PrimitiveType == Primitive::UInt64
                                         ? data->Unsigned
                                         : static_cast<std::uint64_t>(data->Integer));
            return date;
        }
    }
    // The items are converted straight into "$values"; converting the _items node itself would
    // wrap them in a second typed array.
    if (StartsWith(node.ClassName, "System.Collections.Generic.List`1[[")) {
        const NrbfNode* items = node.Find("_items");
        const NrbfNode* size = node.Find("_size");
        JsonNode list = TypedObject(typeName);
        JsonNode values;
        values.Type = JsonNode::Kind::Array;
        if (items && items->Type == NrbfNode::Kind::Array && size &&
            size->Type == NrbfNode::Kind::Primitive) {
            // The backing array can have spare slots past the list's end: with 4 items and a _size
            // of 3, only 3 are kept. Clamping to the array's length prevents reads past its end,
            // and a negative size gives an empty list.
            const std::size_t count =
                size->Integer < 0 ? 0
                                  : std::min(items->Items.size(), static_cast<std::size_t>(size->Integer));
            for (std::size_t i = 0; i < count; ++i) values.Items.push_back(NrbfToJsonNode(items->Items[i]));
        }
        list.Members.emplace_back("$values", std::move(values));
        return list;
    }
    // Only KeyValuePairs is read, so the dictionary's other stored fields are dropped. When it is
    // absent the result holds just "$type". Entries keep stream order, repeated keys are appended
    // rather than merged, and a pair lacking either half is skipped.
    if (StartsWith(node.ClassName, "System.Collections.Generic.Dictionary`2[[")) {
        JsonNode dictionary = TypedObject(typeName);
        if (const NrbfNode* pairs = node.Find("KeyValuePairs");
            pairs && pairs->Type == NrbfNode::Kind::Array) {
            for (const NrbfNode& pair : pairs->Items) {
                const NrbfNode* key = pair.Find("key");
                const NrbfNode* value = pair.Find("value");
                if (key && value)
                    dictionary.Members.emplace_back(KeyText(NrbfToJsonNode(*key)), NrbfToJsonNode(*value));
            }
        }
        return dictionary;
    }
    JsonNode object = TypedObject(typeName);
    for (const auto& [name, value] : node.Members)
        object.Members.emplace_back(MemberName(name), NrbfToJsonNode(value));
    return object;
}

}  // namespace Denovra::Utility
