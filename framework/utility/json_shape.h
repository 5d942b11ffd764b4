#pragma once
// What reading a type takes from a JSON value: for a record the members it has, for a list its elements,
// for a dictionary its entries. A reader that knows the shape can leave out every value the type would
// only throw away, so the memory a text costs is bounded by what its type reads rather than by the text.
// Left-out values are still read through, so a damaged one is still a fault.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/utility/date_time.h"
#include "framework/utility/json_type.h"
#include "framework/utility/time_span.h"

namespace Denovra::Utility {

struct JsonShape {
    enum class Kind {
        Whole,     // everything is kept (a type without a known shape)
        Plain,     // a number, text, boolean, date, time span or enumeration: an object or a list in its
                   // place is kept as its kind and place alone (its readers look at nothing more);
                   // constructors are kept whole (new Date(...))
        Record,    // "$type" and the members listed; anything else is left out
        Sequence,  // "$type" and the elements of "$values" (or of a bare list), each in Element's shape
        Map,       // "$type" and every entry, each value in Element's shape
        Universal  // a universal-object value: an object takes the shape of the type its "$type" names
    };
    using Ref = const JsonShape& (*)();

    Kind Type = Kind::Whole;
    std::vector<std::pair<std::string_view, Ref>> Members;  // Record
    Ref Element = nullptr;                                  // Sequence, Map

    // The shape of a record's member, or nullptr when the record has no such member.
    const JsonShape* Member(std::string_view name) const {
        for (const auto& [key, shape] : Members)
            if (key == name) return &shape();
        return nullptr;
    }
};

template <class T>
const JsonShape& JsonShapeOf();

namespace Detail {

template <class T>
struct JsonShapeTraits {
    static JsonShape Make() {
        using Kind = JsonShape::Kind;
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                      std::is_same_v<T, DateTime> || std::is_same_v<T, TimeSpan>) {
            return {Kind::Plain, {}, nullptr};
        } else if constexpr (std::is_same_v<T, AnyValue>) {
            return {Kind::Universal, {}, nullptr};
        } else if constexpr (JsonRecord<T>) {
            JsonShape shape{Kind::Record, {}, nullptr};
            std::apply([&](const auto&... member) { (Add(shape, member), ...); }, JsonType<T>::Members);
            return shape;
        } else {
            return {Kind::Whole, {}, nullptr};
        }
    }

  private:
    template <class C, class M>
    static void Add(JsonShape& shape, const JsonFieldMember<C, M>& member) {
        shape.Members.emplace_back(member.Name, &JsonShapeOf<M>);
    }
    template <class C, class V>
    static void Add(JsonShape& shape, const JsonSetterMember<C, V>& member) {
        shape.Members.emplace_back(member.Name, &JsonShapeOf<std::decay_t<V>>);
    }
};

template <class T>
struct JsonShapeTraits<std::optional<T>> : JsonShapeTraits<T> {};
template <class T>
struct JsonShapeTraits<std::unique_ptr<T>> : JsonShapeTraits<T> {};

template <class T>
struct JsonSequenceShape {
    static JsonShape Make() { return {JsonShape::Kind::Sequence, {}, &JsonShapeOf<T>}; }
};
template <class T>
struct JsonShapeTraits<std::vector<T>> : JsonSequenceShape<T> {};
template <class T>
struct JsonShapeTraits<Array<T>> : JsonSequenceShape<T> {};

template <class K, class V>
struct JsonShapeTraits<std::map<K, V>> {
    static JsonShape Make() { return {JsonShape::Kind::Map, {}, &JsonShapeOf<V>}; }
};

}  // namespace Detail

// Made once per type; members refer to their shapes lazily, so a record may hold itself.
template <class T>
const JsonShape& JsonShapeOf() {
    static const JsonShape shape = Detail::JsonShapeTraits<T>::Make();
    return shape;
}

}  // namespace Denovra::Utility
