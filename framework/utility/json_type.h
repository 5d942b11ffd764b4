#pragma once
// How a type of ours takes part in the JSON form: its type name and, for a record, its members.
//
// A record is registered by specialising JsonType with its full type name, its code module and the
// list of its members in declaration order:
//
//     struct RoundInfo { std::int64_t Score = 0; bool Quick = false; std::string RuleKey; };
//
//     template <> struct Denovra::Utility::JsonType<Maivor::Core::RoundInfo> {
//         using T = Maivor::Core::RoundInfo;
//         static constexpr std::string_view Name = "Maivor.Core.GameStatistics+RoundInfo";
//         static constexpr std::string_view Module = "Maivor";
//         static constexpr auto Members = std::make_tuple(
//             Field("Score", &T::Score), Field("Quick", &T::Quick), Field("RuleKey", &T::RuleKey));
//     };
//
// Field: a public field, written and read. ReadOnlyField: read when the text has it, never written (a
// non-public field, or a public one that is not serialised in writing); private members need
// `friend struct Denovra::Utility::JsonType<T>;` in the record. Setter: a settable property, read only.
// A member that is not listed is neither written nor read. `static constexpr bool IsValueType = true;`
// marks a value record: reading one from a text that gives no object is an error for the caller.
// An enumeration needs a specialisation with Name and Module only when its type name is used (in a
// universal-object value or as an element type); it is always written as its number.
//
// Collections: std::vector<T> is the generic list ("System.Collections.Generic.List`1[[...]]"),
// Array<T> the array ("T[]"), std::map<K, V> the dictionary (entries in key order). std::optional<T>
// and std::unique_ptr<T> are nullable members (null in the text); they carry T's type name.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "framework/utility/date_time.h"
#include "framework/utility/time_span.h"

namespace Denovra::Utility {

template <class T>
struct JsonType;

class AnyValue;

// The array T[]: a vector with its own type name.
template <class T>
class Array : public std::vector<T> {
  public:
    using std::vector<T>::vector;
    Array() = default;
    Array(std::vector<T> items) : std::vector<T>(std::move(items)) {}
};

template <class T, class M>
struct JsonFieldMember {
    std::string_view Name;
    M T::*Member;
    bool Written;
};

template <class T, class V>
struct JsonSetterMember {
    std::string_view Name;
    void (T::*Set)(V);
};

template <class T, class M>
constexpr JsonFieldMember<T, M> Field(std::string_view name, M T::*member) {
    return {name, member, true};
}
template <class T, class M>
constexpr JsonFieldMember<T, M> ReadOnlyField(std::string_view name, M T::*member) {
    return {name, member, false};
}
template <class T, class V>
constexpr JsonSetterMember<T, V> Setter(std::string_view name, void (T::*set)(V)) {
    return {name, set};
}

template <class T>
concept JsonRecord = requires {
    JsonType<T>::Members;
};

template <class T>
concept JsonNamedType = requires {
    JsonType<T>::Name;
    JsonType<T>::Module;
};

// Full type name and module of every type the JSON form can hold.
template <class T>
struct JsonTypeName;

namespace Detail {
struct BaseTypeName {
    static std::string Module() { return "mscorlib"; }
};
}  // namespace Detail

#define DENOVRA_JSON_BASE_TYPE(CppType, WireName)          \
    template <>                                            \
    struct JsonTypeName<CppType> : Detail::BaseTypeName {  \
        static std::string FullName() { return WireName; } \
    };
DENOVRA_JSON_BASE_TYPE(bool, "System.Boolean")
DENOVRA_JSON_BASE_TYPE(std::int8_t, "System.SByte")
DENOVRA_JSON_BASE_TYPE(std::uint8_t, "System.Byte")
DENOVRA_JSON_BASE_TYPE(std::int16_t, "System.Int16")
DENOVRA_JSON_BASE_TYPE(std::uint16_t, "System.UInt16")
DENOVRA_JSON_BASE_TYPE(std::int32_t, "System.Int32")
DENOVRA_JSON_BASE_TYPE(std::uint32_t, "System.UInt32")
DENOVRA_JSON_BASE_TYPE(std::int64_t, "System.Int64")
DENOVRA_JSON_BASE_TYPE(std::uint64_t, "System.UInt64")
DENOVRA_JSON_BASE_TYPE(float, "System.Single")
DENOVRA_JSON_BASE_TYPE(double, "System.Double")
DENOVRA_JSON_BASE_TYPE(std::string, "System.String")
DENOVRA_JSON_BASE_TYPE(DateTime, "System.DateTime")
DENOVRA_JSON_BASE_TYPE(TimeSpan, "System.TimeSpan")
DENOVRA_JSON_BASE_TYPE(AnyValue, "System.Object")
#undef DENOVRA_JSON_BASE_TYPE

template <JsonNamedType T>
struct JsonTypeName<T> {
    static std::string FullName() { return std::string(JsonType<T>::Name); }
    static std::string Module() { return std::string(JsonType<T>::Module); }
};

template <class T>
std::string JsonQualifiedName() {
    return JsonTypeName<T>::FullName() + ", " + JsonTypeName<T>::Module();
}

template <class T>
struct JsonTypeName<std::vector<T>> : Detail::BaseTypeName {
    static std::string FullName() {
        return "System.Collections.Generic.List`1[[" + JsonQualifiedName<T>() + "]]";
    }
};

template <class T>
struct JsonTypeName<Array<T>> {
    static std::string FullName() { return JsonTypeName<T>::FullName() + "[]"; }
    static std::string Module() { return JsonTypeName<T>::Module(); }
};

template <class K, class V>
struct JsonTypeName<std::map<K, V>> : Detail::BaseTypeName {
    static std::string FullName() {
        return "System.Collections.Generic.Dictionary`2[[" + JsonQualifiedName<K>() + "],[" +
               JsonQualifiedName<V>() + "]]";
    }
};

template <class T>
struct JsonTypeName<std::optional<T>> : JsonTypeName<T> {};
template <class T>
struct JsonTypeName<std::unique_ptr<T>> : JsonTypeName<T> {};

// The "$type" text: full name, a comma, a blank and the module, made once per type.
template <class T>
const std::string& JsonTypeNameOf() {
    static const std::string name = JsonQualifiedName<T>();
    return name;
}

// Types held by value (numbers, enumerations, dates, time spans): reading one from a text that gives no
// value is an error, since there is no "none" to hold.
template <class T>
constexpr bool JsonIsValueType() {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, DateTime> ||
                  std::is_same_v<T, TimeSpan>)
        return true;
    else if constexpr (requires { JsonType<T>::IsValueType; })
        return JsonType<T>::IsValueType;
    else
        return false;
}

}  // namespace Denovra::Utility
