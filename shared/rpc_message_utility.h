#pragma once
// The codec of the wire: message → JSON byte form (UTF-16LE) → gzip → scramble with the message pass
// phrase, and back. Decoding also takes the binary object stream where the JSON reading gives nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "shared/rpc_message.h"
#include "shared/wire_keys.h"

namespace Denovra::Utility {

class RpcMessageUtility {
  public:
    static constexpr std::string_view ZeroLengthError = "Trying to deserialize message with zero length";
    static constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();

    // The keys of Serialize/Deserialize without explicit keys, AesEncryptor's and
    // RpcMessage::EncryptionKey(). Install them once at start-up, before other threads use the codec.
    static void SetKeys(Ostrane::WireKeys keys);
    static Ostrane::WireKeys Keys();

    static std::vector<std::uint8_t> Serialize(const Ostrane::Messages::RpcMessage& message);
    // Empty (with the cipher error logged) when the keys cannot scramble.
    static std::vector<std::uint8_t> Serialize(const Ostrane::Messages::RpcMessage& message,
                                               const Ostrane::WireKeys& keys);

    // The message, or none when the bytes could not be read and the reason has been logged already (zero
    // length, cipher errors, JSON faults). Fails with the errors that reach the caller (the body is not
    // gzip, the binary stream is broken).
    static Base::Result<std::optional<Ostrane::Messages::RpcMessage>> Deserialize(
        std::span<const std::uint8_t> encData);
    // maxInflated bounds the inflated body: a larger one fails and is not inflated further.
    static Base::Result<std::optional<Ostrane::Messages::RpcMessage>> Deserialize(
        std::span<const std::uint8_t> encData, const Ostrane::WireKeys& keys,
        std::size_t maxInflated = Unlimited);

    // Where LogError's lines go: the program's log as an error; an empty sink puts back standard error.
    using ErrorSink = std::function<void(std::string_view error)>;
    static void SetErrorSink(ErrorSink sink);
    static void LogError(std::string_view error);
};

}  // namespace Denovra::Utility
