#pragma once
// One argument or result of a remote call: the raw value as the JSON form carries it, the full type
// name of the value, and the value converted to that type (Arg), worked out once per argument.
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "framework/utility/any_value.h"
#include "framework/utility/json_codec.h"  // AnyValue's typed members
#include "framework/utility/json_type.h"

namespace Ostrane::Messages {

class RpcArgument {
  public:
    Denovra::Utility::AnyValue RawArg;
    std::optional<std::string> TypeName;

    // For reading.
    RpcArgument() = default;
    // A null value leaves both members missing; any other value keeps its own full type name
    // ("System.Int64", "System.String[]", "Ostrane.LeaderboardType", ...).
    explicit RpcArgument(Denovra::Utility::AnyValue arg);
    template <class T>
    static RpcArgument Of(T value) {
        return RpcArgument(Denovra::Utility::AnyValue::From(std::move(value)));
    }

    // The value converted to TypeName, kept after the first read (a missing value is worked out again).
    const Denovra::Utility::AnyValue& Arg() const;
    // Null when TypeName or RawArg is missing, when the name does not resolve to a type this system
    // exchanges, or when the raw value does not convert to it (a number out of the type's range).
    Denovra::Utility::AnyValue GetArg() const;

    // "{ 5 : System.Int64 }": the value's text (cut to 30 characters) and the type name.
    std::string ToString() const;

    // Converts a raw value to one resolved type; null when it does not convert.
    using Converter = Denovra::Utility::AnyValue (*)(const Denovra::Utility::AnyValue& raw);
    // The converter for a type name, or nullptr. Resolved names are kept in the type cache; names
    // that do not resolve are not, so hostile input cannot grow it.
    static Converter ResolveType(std::string_view typeName);

  private:
    friend struct Denovra::Utility::JsonType<RpcArgument>;
    mutable Denovra::Utility::AnyValue _arg;

    static std::mutex _typeCacheMutex;
    static std::unordered_map<std::string, Converter> _typeCache;
};

// The text of a value for logs: numbers, texts, True/False, enumeration names, dates in the general
// format, and the type name of an array, record or map.
std::string ValueText(const Denovra::Utility::AnyValue& value);

// Makes the record types of the wire resolvable in universal-object values. Safe to call from any
// thread and more than once; the codec calls it before it reads anything.
void RegisterWireTypes();

}  // namespace Ostrane::Messages

template <>
struct Denovra::Utility::JsonType<Ostrane::Messages::RpcArgument> {
    using T = Ostrane::Messages::RpcArgument;
    static constexpr std::string_view Name = "Ostrane.Messages.RpcArgument";
    static constexpr std::string_view Module = "Ostrane";
    static constexpr auto Members =
        std::make_tuple(Field("RawArg", &T::RawArg), Field("TypeName", &T::TypeName));
};
