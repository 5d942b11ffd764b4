/*
 * Chooses a codec for each type at compile time and lets the codecs for lists, dictionaries,
 * records and pointers call those of their parts, so a whole object tree is written or read by
 * recursion. Reading walks a finished node tree and opens a context scope for each element or
 * member, which places a fault on its path. JsonTypeNameOf supplies the "$type" text to writer,
 * reader and registry alike, so the three agree. AnyValue and the registry carry this over to run
 * time: a box remembers its codec, and a registered name leads back to one.
 */
#pragma once
// How each kind of value is written to JSON and read back from a JsonNode. JsonCodec<T>::Write never
// fails; JsonCodec<T>::Read reports each fault to the context and returns false, leaving the target as it
// was (a list leaves out an element it cannot read; a record keeps the default of a member it cannot read).
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/utility/any_value.h"
#include "framework/utility/date_time.h"
#include "framework/utility/json_node.h"
#include "framework/utility/json_read_context.h"
#include "framework/utility/json_type.h"
#include "framework/utility/json_type_registry.h"
#include "framework/utility/json_writer.h"
#include "framework/utility/time_span.h"

namespace Denovra::Utility {

// Declared without a body, so using a type that has no specialisation stops the build instead of
// producing some default form.
template <class T>
struct JsonCodec;

namespace Detail {
// How a node looks in a fault text: {null}, "text", 12, True, StartObject.
std::string JsonShown(const JsonNode& node);
void JsonConversionError(const JsonNode& node, const std::string& typeName, JsonReadContext& context);
// This and the next two helpers take no context and report nothing. On false the caller reports
// the fault and ignores the value.
bool JsonSignedValue(const JsonNode& node, std::int64_t* value);
bool JsonUnsignedValue(const JsonNode& node, std::uint64_t* value);
bool JsonDoubleValue(const JsonNode& node, double* value);
// "$type" absent or equal to `expected`; anything else is reported.
bool JsonCheckType(const JsonNode& node, const std::string& expected, JsonReadContext& context);
bool JsonIsMetadata(std::string_view name);
bool JsonExpectObject(const JsonNode& node, const std::string& typeName, JsonReadContext& context);
}  // namespace Detail

// Apart from the other integral types, since std::integral also holds for bool; the next
// specialisation excludes it by name.
template <>
struct JsonCodec<bool> {
    static void Write(JsonWriter& writer, bool value) { writer.Bool(value); }
    static bool Read(const JsonNode& node, bool& out, JsonReadContext& context);
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) struct JsonCodec<T> {
    static void Write(JsonWriter& writer, T value) {
        if constexpr (std::is_signed_v<T>)
            writer.Integer(value);
        else
            writer.Unsigned(value);
    }
    // The node is read at 64 bits and then compared with the limits of T, so nothing is cut off
    // silently. For an int8, 200 is read as 200, exceeds 127 and is reported; for a uint8, -1
    // already fails in JsonUnsignedValue.
    static bool Read(const JsonNode& node, T& out, JsonReadContext& context) {
        if constexpr (std::is_signed_v<T>) {
            std::int64_t value = 0;
            if (Detail::JsonSignedValue(node, &value) && value >= std::numeric_limits<T>::min() &&
                value <= std::numeric_limits<T>::max()) {
                out = static_cast<T>(value);
                return true;
            }
        } else {
            std::uint64_t value = 0;
            if (Detail::JsonUnsignedValue(node, &value) && value <= std::numeric_limits<T>::max()) {
                out = static_cast<T>(value);
                return true;
            }
        }
        Detail::JsonConversionError(node, JsonTypeName<T>::FullName(), context);
        return false;
    }
};

template <std::floating_point T>
struct JsonCodec<T> {
    // A float has its own writer call because widening shows digits it never had: 0.1f as a double
    // is 0.10000000149011612.
    static void Write(JsonWriter& writer, T value) {
        if constexpr (std::is_same_v<T, float>)
            writer.Float(value);
        else
            writer.Double(static_cast<double>(value));
    }
    static bool Read(const JsonNode& node, T& out, JsonReadContext& context) {
        double value = 0;
        if (!Detail::JsonDoubleValue(node, &value)) {
            Detail::JsonConversionError(node, JsonTypeName<T>::FullName(), context);
            return false;
        }
        // For a float this rounds to the nearer precision, so digits beyond it are lost without a
        // fault.
        out = static_cast<T>(value);
        return true;
    }
};

// Enumerations travel as their number; any number of the underlying width is taken.
template <class T>
requires std::is_enum_v<T>
struct JsonCodec<T> {
    using Underlying = std::underlying_type_t<T>;
    static void Write(JsonWriter& writer, T value) {
        JsonCodec<Underlying>::Write(writer, static_cast<Underlying>(value));
    }
    static bool Read(const JsonNode& node, T& out, JsonReadContext& context) {
        Underlying value{};
        // The underlying codec reports the fault, so its text names the integer type and not the
        // enumeration.
        if (!JsonCodec<Underlying>::Read(node, value, context)) return false;
        out = static_cast<T>(value);
        return true;
    }
};

// A text; null reads as the empty text (use std::optional<std::string> where null must stay null).
template <>
struct JsonCodec<std::string> {
    static void Write(JsonWriter& writer, const std::string& value) { writer.String(value); }
    static bool Read(const JsonNode& node, std::string& out, JsonReadContext& context);
};

// Written in the round-trip form with its kind; read from that form, from new Date(milliseconds) (a UTC
// value) or from a date the source already recognised.
template <>
struct JsonCodec<DateTime> {
    static void Write(JsonWriter& writer, DateTime value);
    static bool Read(const JsonNode& node, DateTime& out, JsonReadContext& context);
};

template <>
struct JsonCodec<TimeSpan> {
    static void Write(JsonWriter& writer, TimeSpan value);
    static bool Read(const JsonNode& node, TimeSpan& out, JsonReadContext& context);
};

template <>
struct JsonCodec<AnyValue> {
    // The box knows the stored type and calls its codec, so no type has to be named here.
    static void Write(JsonWriter& writer, const AnyValue& value) { value.Write(writer); }
    static bool Read(const JsonNode& node, AnyValue& out, JsonReadContext& context);
};

template <class T>
struct JsonCodec<std::optional<T>> {
    static void Write(JsonWriter& writer, const std::optional<T>& value) {
        if (value)
            JsonCodec<T>::Write(writer, *value);
        else
            writer.Null();
    }
    static bool Read(const JsonNode& node, std::optional<T>& out, JsonReadContext& context) {
        if (node.Type == JsonNode::Kind::Null) {
            out.reset();
            return true;
        }
        // Read into a local first, so a failure leaves the old content, or the old emptiness, in
        // place.
        T value{};
        if (!JsonCodec<T>::Read(node, value, context)) return false;
        out = std::move(value);
        return true;
    }
};

template <class T>
struct JsonCodec<std::unique_ptr<T>> {
    // T alone picks the codec: an object of a class derived from T is written with the name and
    // members of T.
    static void Write(JsonWriter& writer, const std::unique_ptr<T>& value) {
        if (value)
            JsonCodec<T>::Write(writer, *value);
        else
            writer.Null();
    }
    static bool Read(const JsonNode& node, std::unique_ptr<T>& out, JsonReadContext& context) {
        if (node.Type == JsonNode::Kind::Null) {
            out.reset();
            return true;
        }
        // A new object replaces the old one even if one was there, so members missing from the
        // JSON get the defaults of T, not their former values.
        auto value = std::make_unique<T>();
        if (!JsonCodec<T>::Read(node, *value, context)) return false;
        out = std::move(value);
        return true;
    }
};

namespace Detail {

// Lists and arrays: {"$type": ..., "$values": [...]}; a bare JSON array is read too. Null reads as empty.
template <class Collection, class T>
struct JsonSequenceCodec {
    static void Write(JsonWriter& writer, const Collection& items) {
        writer.BeginObject();
        writer.Name("$type");
        writer.String(JsonTypeNameOf<Collection>());
        writer.Name("$values");
        writer.BeginArray();
        for (const T& item : items) JsonCodec<T>::Write(writer, item);
        writer.EndArray();
        writer.EndObject();
    }
    // Returns true even if some elements were faulty; those faults are found only in the context.
    static bool Read(const JsonNode& node, Collection& out, JsonReadContext& context) {
        if (node.Type == JsonNode::Kind::Null) {
            out.clear();
            return true;
        }
        const std::vector<JsonNode>* items = nullptr;
        // Held outside the branch so that it lasts through the element loop. Element faults then
        // carry "$values" before their index; a bare array has no such step.
        std::optional<JsonReadContext::Scope> valuesScope;
        if (node.Type == JsonNode::Kind::Array) {
            items = &node.Items;
        } else if (node.Type == JsonNode::Kind::Object) {
            if (!JsonCheckType(node, JsonTypeNameOf<Collection>(), context)) return false;
            const JsonNode* values = node.Find("$values");
            if (values == nullptr || values->Type != JsonNode::Kind::Array) {
                context.Error(values ? *values : node, "Expected a \"$values\" array in a list object.");
                return false;
            }
            valuesScope.emplace(context, "$values");
            items = &values->Items;
        } else {
            context.Error(node, "Unexpected " + std::string(JsonNode::KindName(node.Type)) +
                                    " when reading " + JsonTypeName<Collection>::FullName() + ".");
            return false;
        }
        // Built apart and moved in at the end, so the list read replaces the old content and is
        // not appended to it.
        Collection result;
        result.reserve(items->size());
        for (std::size_t i = 0; i < items->size(); ++i) {
            const auto scope = context.Index(i);
            T item{};
            // A faulty element is dropped and later ones move up: for integers, [1, "x", 3] gives
            // 1 and 3. The scope still carries the index in the source, here 1.
            if (JsonCodec<T>::Read((*items)[i], item, context)) result.push_back(std::move(item));
        }
        out = std::move(result);
        return true;
    }
};

// The text must be one that JsonCodec<K> can read from a String node: an enumeration value of 2
// becomes "2", which the dictionary reader turns back into 2.
template <class K>
std::string JsonKeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>)
        return key;
    else if constexpr (std::is_enum_v<K>)
        return std::to_string(static_cast<std::underlying_type_t<K>>(key));
    else
        return std::to_string(key);
}

}  // namespace Detail

// Both list types share one layout and differ in their type name. A further collection needs
// clear, reserve, push_back and iteration to fit the shared codec.
template <class T>
struct JsonCodec<std::vector<T>> : Detail::JsonSequenceCodec<std::vector<T>, T> {};
template <class T>
struct JsonCodec<Array<T>> : Detail::JsonSequenceCodec<Array<T>, T> {};

// Dictionaries: {"$type": ..., "key": value, ...}; keys are texts, integers or enumerations.
template <class K, class V>
struct JsonCodec<std::map<K, V>> {
    static void Write(JsonWriter& writer, const std::map<K, V>& entries) {
        writer.BeginObject();
        writer.Name("$type");
        writer.String(JsonTypeNameOf<std::map<K, V>>());
        // The map iterates in key order, so equal maps give the same text whatever the order of
        // insertion.
        for (const auto& [key, value] : entries) {
            writer.Name(Detail::JsonKeyText(key));
            JsonCodec<V>::Write(writer, value);
        }
        writer.EndObject();
    }
    static bool Read(const JsonNode& node, std::map<K, V>& out, JsonReadContext& context) {
        if (node.Type == JsonNode::Kind::Null) {
            out.clear();
            return true;
        }
        if (!Detail::JsonExpectObject(node, JsonTypeName<std::map<K, V>>::FullName(), context)) return false;
        if (!Detail::JsonCheckType(node, JsonTypeNameOf<std::map<K, V>>(), context)) return false;
        std::map<K, V> result;
        for (const auto& [name, valueNode] : node.Members) {
            // Skipped before the key is read, since "$type" would be a fault for integer keys and
            // a stray entry for text keys.
            if (Detail::JsonIsMetadata(name)) continue;
            const auto scope = context.Member(name);
            K key{};
            // The member name is wrapped in a String node so that the ordinary codec of K can
            // parse it, "7" becoming 7. It borrows the offset of the value because a name has none
            // of its own.
            JsonNode keyNode;
            keyNode.Type = JsonNode::Kind::String;
            keyNode.Text = name;
            keyNode.Offset = valueNode.Offset;
            // An unreadable key drops its entry alone; the fault is already reported and the loop
            // goes on.
            if (!JsonCodec<K>::Read(keyNode, key, context)) continue;
            V value{};
            // Assignment makes the last of several equal keys win. "1" and "01" are equal as
            // integers. If the later value cannot be read, the earlier one stays.
            if (JsonCodec<V>::Read(valueNode, value, context)) result[std::move(key)] = std::move(value);
        }
        out = std::move(result);
        return true;
    }
};

template <JsonRecord T>
struct JsonCodec<T> {
    static void Write(JsonWriter& writer, const T& value) {
        writer.BeginObject();
        writer.Name("$type");
        writer.String(JsonTypeNameOf<T>());
        // Expands over the tuple of member descriptions and writes them in the order listed there.
        // Overloads of WriteMember tell fields from setters.
        std::apply([&](const auto&... member) { (WriteMember(writer, value, member), ...); },
                   JsonType<T>::Members);
        writer.EndObject();
    }

    // Null keeps the default (use std::optional or std::unique_ptr where null must stay null).
    static bool Read(const JsonNode& node, T& out, JsonReadContext& context) {
        if (node.Type == JsonNode::Kind::Null) return true;
        if (!Detail::JsonExpectObject(node, JsonTypeName<T>::FullName(), context)) return false;
        if (!Detail::JsonCheckType(node, JsonTypeNameOf<T>(), context)) return false;
        // Goes through the JSON, not the member list. Members absent from the text keep what they
        // held, setters run in text order, and a repeated name is applied again.
        for (const auto& [name, valueNode] : node.Members) {
            if (Detail::JsonIsMetadata(name)) continue;
            const auto scope = context.Member(name);
            // The fold stops at the first description whose name matches. If none does, its false
            // result is dropped and the unknown name is ignored without a fault.
            std::apply(
                [&](const auto&... member) { (ReadMember(name, valueNode, out, member, context) || ...); },
                JsonType<T>::Members);
        }
        // True here means the object was accepted; faults in single members show only in the
        // context.
        return true;
    }

  private:
    // Members may belong to a base class of T (Field("Name", &Base::Name)).
    template <class C, class M>
    requires std::is_base_of_v<C, T>
    static void WriteMember(JsonWriter& writer, const T& value, const JsonFieldMember<C, M>& member) {
        // This flag holds back writing only; ReadMember does not look at it, so the member is
        // still read.
        if (!member.Written) return;
        writer.Name(member.Name);
        JsonCodec<M>::Write(writer, value.*(member.Member));
    }
    // A setter offers no value to fetch, so such a member is read but not written.
    template <class C, class V>
    static void WriteMember(JsonWriter&, const T&, const JsonSetterMember<C, V>&) {}

    template <class C, class M>
    requires std::is_base_of_v<C, T>
    static bool ReadMember(std::string_view name, const JsonNode& node, T& out,
                           const JsonFieldMember<C, M>& member, JsonReadContext& context) {
        if (member.Name != name) return false;
        // Reads straight into the member, so a nested record keeps what the JSON leaves out. The
        // result is ignored because the return value says that the name matched, not that the
        // reading worked.
        JsonCodec<M>::Read(node, out.*(member.Member), context);
        return true;
    }
    template <class C, class V>
    requires std::is_base_of_v<C, T>
    static bool ReadMember(std::string_view name, const JsonNode& node, T& out,
                           const JsonSetterMember<C, V>& member, JsonReadContext& context) {
        if (member.Name != name) return false;
        // The setter may take a const reference, so the value is read into a plain object of the
        // decayed type.
        std::decay_t<V> value{};
        // The setter is called only after a successful read. Null counts as one for a nested
        // record, so the setter then receives a default record, whereas a field would keep its
        // content.
        if (JsonCodec<std::decay_t<V>>::Read(node, value, context)) (out.*(member.Set))(std::move(value));
        return true;
    }
};

// AnyValue's typed parts.

template <class T>
struct AnyValue::TypedBox final : AnyValue::Box {
    explicit TypedBox(T v) : Value(std::move(v)) {}
    // From refuses types that cannot be copied, so the null branch serves to let this template
    // compile for them.
    std::unique_ptr<Box> Clone() const override {
        if constexpr (std::is_copy_constructible_v<T>)
            return std::make_unique<TypedBox>(Value);
        else
            return nullptr;
    }
    void Write(JsonWriter& writer) const override { JsonCodec<T>::Write(writer, Value); }
    const void* Key() const override { return KeyOf<T>(); }
    // The type is lost here; Get restores it, and may do so only after Key has matched.
    const void* Data() const override { return &Value; }
    std::string_view Name() const override { return JsonTypeNameOf<T>(); }
    std::string_view FullName() const override {
        // The result is a view, so the text has to outlive the call; one string per type is kept
        // for that.
        static const std::string name = JsonTypeName<T>::FullName();
        return name;
    }
    T Value;
};

template <class T>
AnyValue AnyValue::From(T value) {
    static_assert(std::is_copy_constructible_v<T>, "a universal-object value must be copyable");
    AnyValue any;
    any._box = std::make_unique<TypedBox<T>>(std::move(value));
    return any;
}

template <class T>
const T* AnyValue::Get() const {
    // Compares exact types and converts nothing: a stored int32 is not found as an int64. The
    // pointer leads into the box, so it must not be used once the box is gone.
    if (!_box || _box->Key() != KeyOf<T>()) return nullptr;
    return static_cast<const T*>(_box->Data());
}

template <class T>
void JsonTypeRegistry::Register() {
    // The lambda captures nothing, so it can be stored as a plain reader. The name is the one
    // JsonCheckType expects for T, which lets the reader accept the object that led to it.
    Add(
        JsonTypeNameOf<T>(),
        [](const JsonNode& node, AnyValue& out, JsonReadContext& context) {
            // T must be default constructible, and the caller's value is replaced only after T has
            // been read.
            T value{};
            if (!JsonCodec<T>::Read(node, value, context)) return false;
            out = AnyValue::From(std::move(value));
            return true;
        },
        &JsonShapeOf<T>);
}

}  // namespace Denovra::Utility
