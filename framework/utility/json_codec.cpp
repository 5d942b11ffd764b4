/*
 * Turns parsed JSON nodes into booleans, texts, dates, time spans and untyped values, and keeps
 * the table that leads from a type name to its reader. The number helpers only decide whether a
 * node can stand for a value; the codecs that call them report the fault. An untyped value takes
 * its type from the kind of node or, for an object, from "$type", which is looked up in the table.
 * The reader found there goes back into the typed codecs, so a type must be registered before an
 * object that names it can be read.
 */
#include "framework/utility/json_codec.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "framework/utility/format.h"
#include "framework/utility/time_parse.h"

namespace Denovra::Utility {

namespace Detail {

// A number keeps its literal, so 1.50 is shown as 1.50; only a node without one is formatted from
// Number. The text codec reads numbers through this function too, so a change to that case alters
// data as well as fault texts.
std::string JsonShown(const JsonNode& node) {
    switch (node.Type) {
        case JsonNode::Kind::Null:
            return "{null}";
        case JsonNode::Kind::Bool:
            return node.Boolean ? "True" : "False";
        case JsonNode::Kind::Integer:
        case JsonNode::Kind::Float:
            return node.Text.empty() ? Format(node.Number, "R") : node.Text;
        case JsonNode::Kind::String:
            return "\"" + node.Text + "\"";
        case JsonNode::Kind::Date:
            return "\"" + Format(node.Date, "o") + "\"";
        default:
            return std::string(JsonNode::KindName(node.Type));
    }
}

void JsonConversionError(const JsonNode& node, const std::string& typeName, JsonReadContext& context) {
    context.Error(node, "Error converting value " + JsonShown(node) + " to type '" + typeName + "'.");
}

namespace {
// The number must use up the whole text: "12" passes, while "12x", " 12" and an empty text fail.
// For "12x" from_chars has stored 12 before the end check fails, so callers must not use the value
// after a false result.
template <class T>
bool WholeText(std::string_view text, T* value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}
}  // namespace

bool JsonSignedValue(const JsonNode& node, std::int64_t* value) {
    switch (node.Type) {
        case JsonNode::Kind::Integer:
            *value = node.Integer;
            return true;
        // The upper bound is exclusive because 2^63 is an exact double while the largest int64,
        // 2^63 - 1, is not. A cast from outside the range would be undefined. 3.0 gives 3; 3.5
        // fails the trunc test.
        case JsonNode::Kind::Float:
            // Whole numbers written with a fraction or an exponent ("3.0", "1e3").
            if (!std::isfinite(node.Number) || node.Number != std::trunc(node.Number) ||
                node.Number < -0x1p63 || node.Number >= 0x1p63)
                return false;
            *value = static_cast<std::int64_t>(node.Number);
            return true;
        case JsonNode::Kind::String:
            return WholeText(node.Text, value);
        default:
            return false;
    }
}

bool JsonUnsignedValue(const JsonNode& node, std::uint64_t* value) {
    switch (node.Type) {
        case JsonNode::Kind::Integer:
            // The cast below would turn -1 into 18446744073709551615.
            if (node.Integer < 0) return false;
            *value = static_cast<std::uint64_t>(node.Integer);
            return true;
        case JsonNode::Kind::Float:
            // The literal goes first because a double cannot hold 18446744073709551615: it rounds
            // to 2^64, which the check below refuses. For "1e3" the literal fails and Number gives
            // 1000.
            if (WholeText(node.Text, value)) return true;  // above the signed range
            if (!std::isfinite(node.Number) || node.Number != std::trunc(node.Number) || node.Number < 0 ||
                node.Number >= 0x1p64)
                return false;
            *value = static_cast<std::uint64_t>(node.Number);
            return true;
        case JsonNode::Kind::String:
            return WholeText(node.Text, value);
        default:
            return false;
    }
}

bool JsonDoubleValue(const JsonNode& node, double* value) {
    switch (node.Type) {
        case JsonNode::Kind::Integer:
        case JsonNode::Kind::Float:
            *value = node.Number;
            return true;
        case JsonNode::Kind::String:
            // JSON numbers cannot express these three values, so they travel as texts.
            if (node.Text == "NaN")
                *value = std::nan("");
            else if (node.Text == "Infinity")
                *value = HUGE_VAL;
            else if (node.Text == "-Infinity")
                *value = -HUGE_VAL;
            else
                return WholeText(node.Text, value);
            return true;
        default:
            return false;
    }
}

bool JsonIsMetadata(std::string_view name) {
    return name == "$type" || name == "$id" || name == "$ref" || name == "$values";
}

// Find returns the first match, so of two "$type" members the first decides. The fault is placed
// at the "$type" value, not at the object around it.
bool JsonCheckType(const JsonNode& node, const std::string& expected, JsonReadContext& context) {
    const JsonNode* type = node.Find("$type");
    if (type == nullptr) return true;
    if (type->Type != JsonNode::Kind::String) {
        context.Error(*type, "\"$type\" must be a text, not " + JsonShown(*type) + ".");
        return false;
    }
    if (type->Text == expected) return true;
    context.Error(*type,
                  "Type specified in JSON '" + type->Text + "' is not compatible with '" + expected + "'.");
    return false;
}

// Callers deal with null first, since a Null node would be reported here.
bool JsonExpectObject(const JsonNode& node, const std::string& typeName, JsonReadContext& context) {
    if (node.Type == JsonNode::Kind::Object) return true;
    context.Error(
        node, "Unexpected " + std::string(JsonNode::KindName(node.Type)) + " when reading " + typeName + ".");
    return false;
}

}  // namespace Detail

// An integer other than 0 is true. Texts such as "TRUE" or "1", a null and a float such as 1.0 end
// in the conversion fault, with the target untouched.
bool JsonCodec<bool>::Read(const JsonNode& node, bool& out, JsonReadContext& context) {
    switch (node.Type) {
        case JsonNode::Kind::Bool:
            out = node.Boolean;
            return true;
        case JsonNode::Kind::Integer:
            out = node.Integer != 0;
            return true;
        case JsonNode::Kind::String:
            if (node.Text == "true" || node.Text == "True") {
                out = true;
                return true;
            }
            if (node.Text == "false" || node.Text == "False") {
                out = false;
                return true;
            }
            break;
        default:
            break;
    }
    Detail::JsonConversionError(node, "System.Boolean", context);
    return false;
}

bool JsonCodec<std::string>::Read(const JsonNode& node, std::string& out, JsonReadContext& context) {
    switch (node.Type) {
        case JsonNode::Kind::String:
            out = node.Text;
            return true;
        case JsonNode::Kind::Null:
            out.clear();
            return true;
        case JsonNode::Kind::Integer:
        case JsonNode::Kind::Float:
            out = Detail::JsonShown(node);
            return true;
        // The bool codec accepts these spellings, so the text can be read back as a bool.
        case JsonNode::Kind::Bool:
            out = node.Boolean ? "True" : "False";
            return true;
        case JsonNode::Kind::Date:
            out = Format(node.Date, "o");
            return true;
        default:
            context.Error(
                node, "Unexpected " + std::string(JsonNode::KindName(node.Type)) + " when reading a text.");
            return false;
    }
}

void JsonCodec<DateTime>::Write(JsonWriter& writer, DateTime value) {
    writer.String(Format(value, "o"));
}

// Null is a fault here; an optional date handles it before calling this codec.
bool JsonCodec<DateTime>::Read(const JsonNode& node, DateTime& out, JsonReadContext& context) {
    switch (node.Type) {
        case JsonNode::Kind::Date:
            out = node.Date;
            return true;
        case JsonNode::Kind::Constructor: {
            if (node.Text != "Date") {
                context.Error(node, "Unexpected constructor '" + node.Text + "' when reading a date.");
                return false;
            }
            // The size is tested first so that Items[0] is not touched when the constructor has no
            // arguments. Both number kinds will do because Number is filled for either.
            const bool number = node.Items.size() == 1 && (node.Items[0].Type == JsonNode::Kind::Integer ||
                                                           node.Items[0].Type == JsonNode::Kind::Float);
            const std::optional<DateTime> date =
                number ? FromJavaScriptMilliseconds(node.Items[0].Number) : std::nullopt;
            if (!date) {
                context.Error(
                    node, "A date constructor needs one number of milliseconds within the range of dates.");
                return false;
            }
            out = *date;
            return true;
        }
        case JsonNode::Kind::String:
            if (const std::optional<DateTime> date = ParseRoundTripDate(node.Text)) {
                out = *date;
                return true;
            }
            context.Error(node, "Could not convert string to DateTime: " + node.Text + ".");
            return false;
        default:
            context.Error(node, "Unexpected token parsing date. Expected String, got " +
                                    std::string(JsonNode::KindName(node.Type)) + ".");
            return false;
    }
}

void JsonCodec<TimeSpan>::Write(JsonWriter& writer, TimeSpan value) {
    writer.String(Format(value));
}

// Null, any other kind of node and a text that does not parse all fall through to the same fault.
bool JsonCodec<TimeSpan>::Read(const JsonNode& node, TimeSpan& out, JsonReadContext& context) {
    if (node.Type == JsonNode::Kind::String) {
        if (const std::optional<TimeSpan> span = ParseTimeSpan(node.Text)) {
            out = *span;
            return true;
        }
    }
    Detail::JsonConversionError(node, "System.TimeSpan", context);
    return false;
}

// Plain integers come back as int64 whatever was stored: an int32 of 5 is written as 5, and after
// reading Get<std::int32_t>() gives null while AsInteger() gives 5.
bool JsonCodec<AnyValue>::Read(const JsonNode& node, AnyValue& out, JsonReadContext& context) {
    switch (node.Type) {
        case JsonNode::Kind::Null:
            out = AnyValue();
            return true;
        case JsonNode::Kind::Bool:
            out = AnyValue::From(node.Boolean);
            return true;
        case JsonNode::Kind::Integer:
            out = AnyValue::From(node.Integer);
            return true;
        case JsonNode::Kind::Float:
            out = AnyValue::From(node.Number);
            return true;
        case JsonNode::Kind::String:
            out = AnyValue::From(node.Text);
            return true;
        case JsonNode::Kind::Date:
            out = AnyValue::From(node.Date);
            return true;
        case JsonNode::Kind::Constructor: {
            DateTime date;
            if (!JsonCodec<DateTime>::Read(node, date, context)) return false;
            out = AnyValue::From(date);
            return true;
        }
        case JsonNode::Kind::Object: {
            // An untyped target has no type to fall back on, so "$type" is required here, whereas
            // the typed codecs accept its absence.
            const JsonNode* type = node.Find("$type");
            if (type == nullptr || type->Type != JsonNode::Kind::String) {
                context.Error(node, "An object in a member of type System.Object must name its \"$type\".");
                return false;
            }
            const JsonTypeRegistry::Reader reader = JsonTypeRegistry::Find(type->Text);
            if (reader == nullptr) {
                context.Error(*type, "Type specified in JSON '" + type->Text + "' was not resolved.");
                return false;
            }
            // The whole object is passed on, "$type" included, and the typed codec behind the
            // reader compares that name with its own.
            return reader(node, out, context);
        }
        // A typed list can take a bare array because its element type is known; here nothing names
        // one.
        case JsonNode::Kind::Array:
            break;
    }
    context.Error(
        node, "A list in a member of type System.Object must be an object with \"$type\" and \"$values\".");
    return false;
}

// AnyValue's plain parts.

std::string_view AnyValue::TypeName() const {
    return _box ? _box->Name() : std::string_view();
}

std::string_view AnyValue::FullTypeName() const {
    return _box ? _box->FullName() : std::string_view();
}

AnyValue AnyValue::From(const char* text) {
    // A std::string must not be built from a null pointer, so null becomes the empty text. The box
    // holds a std::string, which is the type to ask Get for.
    return From(std::string(text ? text : ""));
}

void AnyValue::Write(JsonWriter& writer) const {
    if (_box)
        _box->Write(writer);
    else
        writer.Null();
}

// Get matches the exact stored type, so each width is tried in turn. A bool, a floating value or a
// uint64 from 2^63 up gives no integer.
std::optional<std::int64_t> AnyValue::AsInteger() const {
    if (const auto* v = Get<std::int64_t>()) return *v;
    if (const auto* v = Get<std::int32_t>()) return *v;
    if (const auto* v = Get<std::int16_t>()) return *v;
    if (const auto* v = Get<std::int8_t>()) return *v;
    if (const auto* v = Get<std::uint8_t>()) return *v;
    if (const auto* v = Get<std::uint16_t>()) return *v;
    if (const auto* v = Get<std::uint32_t>()) return *v;
    if (const auto* v = Get<std::uint64_t>()) {
        if (*v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(*v);
    }
    return std::nullopt;
}

std::optional<double> AnyValue::AsNumber() const {
    if (const auto integer = AsInteger()) return static_cast<double>(*integer);
    // AsInteger has already taken the smaller values, so this line serves only a uint64 from 2^63
    // up.
    if (const auto* v = Get<std::uint64_t>()) return static_cast<double>(*v);
    if (const auto* v = Get<double>()) return *v;
    if (const auto* v = Get<float>()) return *v;
    return std::nullopt;
}

// The registry.

namespace {
struct Registered {
    JsonTypeRegistry::Reader Read = nullptr;
    JsonShape::Ref Shape = nullptr;
};
// A function-local static is built on first use, so a registration made during the static
// initialisation of another source file finds the map ready.
std::unordered_map<std::string, Registered>& Readers() {
    static std::unordered_map<std::string, Registered> readers;
    return readers;
}
const Registered* Lookup(std::string_view typeName) {
    // The first lookup registers these two types, once. Register reaches the map through Add and
    // must not come back to Lookup, because entering this initialiser again while it runs is
    // undefined.
    static const bool baseTypes = [] {
        JsonTypeRegistry::Register<Array<std::string>>();
        JsonTypeRegistry::Register<std::map<std::int32_t, Array<std::string>>>();
        return true;
    }();
    (void)baseTypes;
    // The map is searched by std::string, hence the copy. The returned pointer survives later
    // additions, since a rehash does not move the elements.
    const auto found = Readers().find(std::string(typeName));
    return found == Readers().end() ? nullptr : &found->second;
}
}  // namespace

// A second registration under the same name replaces the first.
void JsonTypeRegistry::Add(std::string typeName, Reader reader, JsonShape::Ref shape) {
    Readers()[std::move(typeName)] = {reader, shape};
}

JsonTypeRegistry::Reader JsonTypeRegistry::Find(std::string_view typeName) {
    const Registered* found = Lookup(typeName);
    return found ? found->Read : nullptr;
}

// The address of the function's result is handed out, so the function must return a shape that
// outlives the call.
const JsonShape* JsonTypeRegistry::FindShape(std::string_view typeName) {
    const Registered* found = Lookup(typeName);
    return found ? &found->Shape() : nullptr;
}

}  // namespace Denovra::Utility
