#pragma once
// The message exchanged with the game server: who sends it, the calls in the order they run, the
// results (filled by the server) and the sender's clocks. Members in wire order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/utility/date_time.h"
#include "framework/utility/json_type.h"
#include "shared/rpc_argument.h"
#include "shared/rpc_call.h"

namespace Ostrane::Messages {

class RpcMessage {
  public:
    enum class Platform : std::int32_t { Editor = 0, Android = 1, IOS = 2, Steam = 3, WindowsPhone = 4 };

    struct RpcResponse {
        std::optional<std::string> CallID;  // the ID of the call answered
        std::optional<RpcArgument> Result;  // the call's return value
        // "{ Result: { 3 : System.Int32 } }"
        std::string ToString() const;
    };

    std::optional<std::string> AppleId;
    std::optional<std::string> GoogleId;
    std::optional<std::string> DeviceId;
    std::optional<std::string> FacebookId;
    std::optional<std::string> VkontakteId;
    std::optional<std::string> BundleVersion;
    Platform DevicePlatform = Platform::Editor;
    std::optional<std::string> DeveloperKey;
    std::vector<RpcCall> RpcCalls;
    std::vector<RpcResponse> RpcResponses;
    Denovra::Utility::DateTime CurrentTimeUtc;
    Denovra::Utility::DateTime CurrentLocalTime;

    // The message pass phrase. A setting shared with the server (Ostrane::WireKeys), not a constant:
    // the one installed with Denovra::Utility::RpcMessageUtility::SetKeys.
    static std::string EncryptionKey();
};

}  // namespace Ostrane::Messages

template <>
struct Denovra::Utility::JsonType<Ostrane::Messages::RpcMessage::RpcResponse> {
    using T = Ostrane::Messages::RpcMessage::RpcResponse;
    static constexpr std::string_view Name = "Ostrane.Messages.RpcMessage+RpcResponse";
    static constexpr std::string_view Module = "Ostrane";
    static constexpr bool IsValueType = true;
    static constexpr auto Members = std::make_tuple(Field("CallID", &T::CallID), Field("Result", &T::Result));
};

template <>
struct Denovra::Utility::JsonType<Ostrane::Messages::RpcMessage> {
    using T = Ostrane::Messages::RpcMessage;
    static constexpr std::string_view Name = "Ostrane.Messages.RpcMessage";
    static constexpr std::string_view Module = "Ostrane";
    static constexpr auto Members = std::make_tuple(
        Field("AppleId", &T::AppleId), Field("GoogleId", &T::GoogleId), Field("DeviceId", &T::DeviceId),
        Field("FacebookId", &T::FacebookId), Field("VkontakteId", &T::VkontakteId),
        Field("BundleVersion", &T::BundleVersion), Field("DevicePlatform", &T::DevicePlatform),
        Field("DeveloperKey", &T::DeveloperKey), Field("RpcCalls", &T::RpcCalls),
        Field("RpcResponses", &T::RpcResponses), Field("CurrentTimeUtc", &T::CurrentTimeUtc),
        Field("CurrentLocalTime", &T::CurrentLocalTime));
};
