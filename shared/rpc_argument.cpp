/*
 * Turns the raw value of a call's argument into the type that its type name states, and turns
 * values into log text. GetArg asks ResolveType for a converter, from the shared cache or else
 * from a fixed table, and runs it on RawArg; Arg keeps the result. An unknown name or an
 * unsuitable value gives a null value rather than an exception, so callers have to test for null.
 */
#include "shared/rpc_argument.h"

#include <cstdint>
#include <limits>
#include <map>

#include "framework/utility/format.h"
#include "framework/utility/json_serializer.h"
#include "framework/utility/time_parse.h"
#include "shared/leaderboard_player_data.h"
#include "shared/leaderboard_type.h"

namespace Ostrane::Messages {

using Denovra::Utility::AnyValue;
using Denovra::Utility::Array;
using Denovra::Utility::DateTime;

// Guards _typeCache, which all arguments share; converters run outside the lock.
std::mutex RpcArgument::_typeCacheMutex;
std::unordered_map<std::string, RpcArgument::Converter> RpcArgument::_typeCache;

namespace {

using FriendProgress = std::map<std::int32_t, Array<std::string>>;

// Accepts another integer type only when the number fits T: for std::uint8_t, 255 converts and 300
// gives null instead of wrapping to 44.
template <class T>
AnyValue ToInteger(const AnyValue& raw) {
    if (const T* same = raw.Get<T>()) return AnyValue::From(*same);
    if (const auto value = raw.AsInteger()) {
        if constexpr (std::is_signed_v<T>) {
            if (*value >= std::numeric_limits<T>::min() && *value <= std::numeric_limits<T>::max())
                return AnyValue::From(static_cast<T>(*value));
        } else {
            // The sign is tested before the cast, which would turn -1 into 18446744073709551615
            // and let it pass as a std::uint64_t.
            if (*value >= 0 && static_cast<std::uint64_t>(*value) <= std::numeric_limits<T>::max())
                return AnyValue::From(static_cast<T>(*value));
        }
        return {};
    }
    if constexpr (std::is_same_v<T, std::uint64_t>)
        if (const auto* big = raw.Get<std::uint64_t>()) return AnyValue::From(*big);
    return {};
}

// The cast to float rounds, so 16777217 becomes 16777216.
template <class T>
AnyValue ToFloating(const AnyValue& raw) {
    if (const auto value = raw.AsNumber()) return AnyValue::From(static_cast<T>(*value));
    return {};
}

// Takes only a value that already holds exactly T; a number is not turned into a bool or a text.
template <class T>
AnyValue AsItIs(const AnyValue& raw) {
    if (raw.Is<T>()) return raw;
    return {};
}

// A date may still be text here; text that does not parse gives null.
AnyValue ToDate(const AnyValue& raw) {
    if (raw.Is<DateTime>()) return raw;
    if (const auto* text = raw.Get<std::string>())
        if (const auto date = Denovra::Utility::ParseRoundTripDate(*text)) return AnyValue::From(*date);
    return {};
}

// Only the byte range is checked, not IsDefined: 5 passes as a type without a name, while 256
// gives null.
AnyValue ToLeaderboardType(const AnyValue& raw) {
    if (raw.Is<LeaderboardType>()) return raw;
    const AnyValue number = ToInteger<std::uint8_t>(raw);
    if (const auto* value = number.Get<std::uint8_t>())
        return AnyValue::From(static_cast<LeaderboardType>(*value));
    return {};
}

// Looked up among the shared library's types first, then among the base types.
RpcArgument::Converter FindConverter(std::string_view name) {
    using Denovra::Utility::JsonTypeName;
    // Built once, on the first call, and only read afterwards, so look-ups need no lock. Names
    // have to match exactly, including case.
    static const std::unordered_map<std::string, RpcArgument::Converter> known = {
        {JsonTypeName<LeaderboardType>::FullName(), &ToLeaderboardType},
        {JsonTypeName<LeaderboardPlayerData>::FullName(), &AsItIs<LeaderboardPlayerData>},
        {JsonTypeName<Array<LeaderboardPlayerData>>::FullName(), &AsItIs<Array<LeaderboardPlayerData>>},
        {"System.Boolean", &AsItIs<bool>},
        {"System.SByte", &ToInteger<std::int8_t>},
        {"System.Byte", &ToInteger<std::uint8_t>},
        {"System.Int16", &ToInteger<std::int16_t>},
        {"System.UInt16", &ToInteger<std::uint16_t>},
        {"System.Int32", &ToInteger<std::int32_t>},
        {"System.UInt32", &ToInteger<std::uint32_t>},
        {"System.Int64", &ToInteger<std::int64_t>},
        {"System.UInt64", &ToInteger<std::uint64_t>},
        {"System.Single", &ToFloating<float>},
        {"System.Double", &ToFloating<double>},
        {"System.String", &AsItIs<std::string>},
        {"System.DateTime", &ToDate},
        {JsonTypeName<Array<std::string>>::FullName(), &AsItIs<Array<std::string>>},
        {JsonTypeName<FriendProgress>::FullName(), &AsItIs<FriendProgress>},
    };
    const auto it = known.find(std::string(name));
    return it == known.end() ? nullptr : it->second;
}

// Line breaks become spaces so that a logged text stays on one line.
std::string CutForLog(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    // Thirty characters, counted as code points so that no UTF-8 sequence is split.
    std::size_t at = 0;
    for (int count = 0; at < text.size(); ++count) {
        // Tested only while text remains, so 30 characters come back whole and 31 are cut to 30
        // plus the dots.
        if (count == 30) return text.substr(0, at) + "...";
        // Steps over the lead byte, then its continuation bytes (10xxxxxx): a two-byte character
        // moves at by 2 and count by 1.
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return text;
}

}  // namespace

RpcArgument::RpcArgument(AnyValue arg) : RawArg(std::move(arg)) {
    // Reads RawArg because arg has been moved from.
    if (!RawArg.IsNull()) TypeName = std::string(RawArg.FullTypeName());
}

RpcArgument::Converter RpcArgument::ResolveType(std::string_view typeName) {
    {
        const std::lock_guard lock(_typeCacheMutex);
        const auto it = _typeCache.find(std::string(typeName));
        if (it != _typeCache.end()) return it->second;
    }
    // Runs without the lock, so two threads may both miss the same name; they find the same
    // converter, and emplace keeps the first entry.
    const Converter converter = FindConverter(typeName);
    if (converter != nullptr) {
        const std::lock_guard lock(_typeCacheMutex);
        _typeCache.emplace(std::string(typeName), converter);
    }
    return converter;
}

AnyValue RpcArgument::GetArg() const {
    if (!TypeName || RawArg.IsNull()) return {};
    const Converter converter = ResolveType(*TypeName);
    if (converter == nullptr) return {};
    return converter(RawArg);
}

const AnyValue& RpcArgument::Arg() const {
    // Once a non-null result is kept, later changes to RawArg or TypeName do not show here.
    if (_arg.IsNull()) _arg = GetArg();
    return _arg;
}

std::string RpcArgument::ToString() const {
    // Prints the converted value, not the raw one: a raw 300 named System.Byte gives "{ null :
    // System.Byte }".
    return "{ " + CutForLog(ValueText(Arg())) + " : " + TypeName.value_or("null") + " }";
}

std::string ValueText(const AnyValue& value) {
    using Denovra::Utility::Format;
    if (value.IsNull()) return "null";
    if (const auto* b = value.Get<bool>()) return *b ? "True" : "False";
    if (const auto* text = value.Get<std::string>()) return *text;
    if (const auto* type = value.Get<LeaderboardType>()) return Ostrane::ToString(*type);
    if (const auto* d = value.Get<double>()) return Format(*d);
    if (const auto* f = value.Get<float>()) return Format(*f);
    if (const auto* date = value.Get<DateTime>()) return Format(*date, "G");
    if (const auto integer = value.AsInteger()) return std::to_string(*integer);
    // Reached by a std::uint64_t for which AsInteger gave no value.
    if (const auto* big = value.Get<std::uint64_t>()) return std::to_string(*big);
    if (value.Is<FriendProgress>())
        return "System.Collections.Generic.Dictionary`2[System.Int32,System.String[]]";
    return std::string(value.FullTypeName());
}

void RegisterWireTypes() {
    static std::once_flag once;
    // Callers that arrive during the first run wait for it, so the types are registered whenever
    // this function returns.
    std::call_once(once, [] {
        using Denovra::Utility::JsonTypeRegistry;
        (void)JsonTypeRegistry::Find("");  // the base types register on the first look-up
        JsonTypeRegistry::Register<LeaderboardPlayerData>();
        JsonTypeRegistry::Register<Array<LeaderboardPlayerData>>();
    });
}

}  // namespace Ostrane::Messages
