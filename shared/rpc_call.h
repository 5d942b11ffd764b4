#pragma once
// One remote call: a fresh id, the function's name and its arguments in order.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/utility/any_value.h"
#include "framework/utility/json_type.h"
#include "shared/rpc_argument.h"

namespace Ostrane::Messages {

class RpcCall {
  public:
    std::optional<std::string> ID;
    std::optional<std::string> FunctionName;
    Denovra::Utility::Array<RpcArgument> Args;  // never missing; empty without arguments
    std::optional<std::string> CallbackFunctionName;

    // For reading.
    RpcCall() = default;
    // A fresh ID; one argument per value, in order (none when args is missing).
    RpcCall(std::string funcName, std::optional<std::string> callbackFuncName,
            std::optional<std::vector<Denovra::Utility::AnyValue>> args);

    // "{ SetMyScore({ 5 : System.Int64 }, { 0 : System.Int32 }); ID 1a2b3c4d }"
    std::string ToString() const;

    // A random GUID in its 36-character text form (version 4, lower-case hexadecimal).
    static std::string NewId();
};

}  // namespace Ostrane::Messages

template <>
struct Denovra::Utility::JsonType<Ostrane::Messages::RpcCall> {
    using T = Ostrane::Messages::RpcCall;
    static constexpr std::string_view Name = "Ostrane.Messages.RpcCall";
    static constexpr std::string_view Module = "Ostrane";
    static constexpr auto Members =
        std::make_tuple(Field("ID", &T::ID), Field("FunctionName", &T::FunctionName), Field("Args", &T::Args),
                        Field("CallbackFunctionName", &T::CallbackFunctionName));
};
